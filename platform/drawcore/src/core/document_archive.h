// A document's content as the streams of its file (drawcore/document_format.h), each a name
// and its bytes, apart from the storage that holds them.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawcore/content_stream.h"
#include "drawcore/element.h"
#include "storage/storage.h"
#include "win/types.h"

namespace drawcore {

class Document;
class Element;
class MemberList;

using DocumentStreams = std::vector<std::pair<std::wstring, std::string>>;
// Streams being read: each name and its bytes, held by the reader's caller.
using StreamViews = std::vector<std::pair<std::wstring, std::string_view>>;

class DocumentArchive {
 public:
  // The streams of document, or of the elements in `only` alone (with their members) when
  // given. STG_E_CANTSAVE when an element has no stored form.
  static HRESULT Write(Document& document, const std::vector<Element*>* only, DocumentStreams* streams);
  // Fills an empty document from the streams; on failure it is left empty.
  static HRESULT Read(Document& document, const StreamViews& streams);
  // The names of the streams the format knows (the fixed ones and the registered parts).
  static std::vector<std::wstring> KnownStreams();
  // The streams every drawing has: a file without one of them does not open.
  static std::vector<std::wstring> RequiredStreams();
  static std::string VersionBytes(std::uint32_t kind);
  // Loads an uninitialised document from the streams of storage (Document::Load), checked
  // against the file's checksum stream (stream_checks.h). With leftOut, what the check found is
  // added there and the rest is read; without it, anything found refuses the storage
  // (STG_E_DOCFILECORRUPT): it could be written back with the damaged parts left out.
  static HRESULT LoadStorage(Document& document, IStorage* storage, std::vector<storage::UnreadElement>* leftOut);
  // An element that left the document but is still referred to, as a record of its own.
  static void WriteGoneElement(ContentWriter& out, const Element& element);

 private:
  // An element that refers to others, read but not yet in its list.
  struct Pending {
    Element* element;  // counted until the reading ends
    MemberList* list;
    size_t index;
    LONG id;
    std::wstring name;
    ContentReader links;
  };
  // One element's record as written: its kind, then in a block of its own its id, its name,
  // the blocks of its engine state, its content and its links, and its members' records.
  struct ElementRecord {
    explicit ElementRecord(ContentReader& in);
    std::string kind;
    ContentReader record;  // where the member records start
    LONG id = 0;
    std::wstring name;
    ContentReader state, content, links;
  };
  struct Reading {
    explicit Reading(Document& into) : document(into) {}
    Document& document;
    std::map<LONG, Element*> byId;  // the pending elements
    std::map<MemberList*, size_t> pendingIn;
    std::vector<Pending> pending;
    std::vector<Element*> gone;  // counted
    std::map<LONG, Element*> goneById;  // the free elements links hold, by id
    // What each element's engine block is read into before the element takes it, and the
    // symbologies read so far (the last one read at the back), which elements share.
    std::wstring layer;
    Symbology symbology;
    std::vector<SharedSymbology> symbologies;
    ~Reading();
  };

  using Saved = std::function<bool(const Element*)>;
  static bool WriteElement(ContentWriter& out, const Element& element, const Saved& saved);
  static bool LinksWithin(const Element& element, const Saved& saved);
  static Element* ReadElement(ContentReader& in, Reading& reading, MemberList& list, int depth);
  static bool InsertPending(Reading& reading);
  static Element* ReadGoneElement(ContentReader& in, Reading& reading);
  static Element* ReadGoneRecord(ContentReader& in, Reading& reading, MemberList* members, int depth);
  static void WriteEngineState(ContentWriter& out, const Element& element);
  // joins: the element joins the document read (else it stays free).
  static bool ReadEngineState(ContentReader& in, Element& element, Reading& reading, bool joins);
  static SharedSymbology ShareSymbology(Reading& reading);
  static HRESULT ReadStreams(Document& document, const StreamViews& streams);
  static bool WriteSheets(Document& document, const Saved& saved, ContentWriter& out);
  static bool ReadSheets(ContentReader& in, Reading& reading);
  static bool WriteSheetAttributes(const Document& document, ContentWriter& out);
  static bool ReadSheetAttributes(ContentReader& in, Document& document);
};

}  // namespace drawcore

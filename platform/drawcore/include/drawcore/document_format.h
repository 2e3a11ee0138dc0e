// The document file: what a drawing document keeps in its structured storage, stream by
// stream. A document saves into any storage (IPersistStorage) and into compound files
// (IPersistFile); the data-transfer service renders a set of elements into a storage of the
// same layout. The undo history, the select set and the views are no part of it: an opened
// document starts with no history, nothing selected, and is not modified.
//
// Streams of the document's storage (the names are the format's; every word little endian,
// texts as a 32-bit count of UTF-16 units then the units, doubles IEEE 754, a block as a
// 32-bit size then that many bytes):
//
// "DocVersion2"  12 bytes: kFormatMajor, kFormatMinor, and the file kind: kDrawingFile (0)
//                as the engine writes it, kSymbolFile (1) in a symbol file (the symbol
//                command overwrites the word). A document opened from a file of kind 1 is a
//                symbol document (Document::IsSymbolFile) and keeps the kind when saved.
//                A file of a later major version is refused (STG_E_OLDFORMAT, 0x80030104); a later
//                minor version opens, the fields this build does not know being skipped.
// "Document"     block settings { nextId; dragAllowed; ribbonWanted; limitHandOff;
//                numberDecimals }, block layers { count, names; the active layer }, block
//                active symbology { symbology }, block sheets { count, per sheet a block
//                { name; scale } }.
// "Elements"     count, then each root member in drawing order (backmost first) as an
//                element record: text kind (the dump's "kind"), block {
//                  id; member name (empty: none);
//                  block engine { layer; display flags; symbology; own-symbology flag (u8);
//                                 style key; delete-protected flag (u8); attribute sets };
//                  block content (the kind's: Element::WriteContent);
//                  block links (what the kind refers to, as an element id and the side of a
//                    rectangle or -1, 0 for none, and a flag (u8) set when the element is out
//                    of the document: the record of the deleted element holding it follows,
//                    the element itself or the deleted group it is a member of, with its
//                    members: Element::WriteLinks);
//                  for kinds that hold members (groups, complex strings): count, records }.
//                symbology: colour (u32 COLORREF), width (f64), style name, dash name.
//                attribute sets: count, per set its name and count, per value: name, type
//                  (u32), flags (u8), type text, value.
//                value: u32 variant type, then by type: nothing (EMPTY, NULL), the scalar's
//                  1, 2, 4 or 8 bytes, a text (BSTR), or for a one-dimensional array of
//                  those (or of values) its lower bound (i32), count and elements. Objects
//                  and references have no stored form and are written as EMPTY.
// parts          one stream per registered content part (RegisterContentPart), named by the
//                part and read after the elements, so that it refers to them by id:
//                "Relationships" (the relationship library's), "Styles" (the style
//                library's), "SymbolInformation" (the engine's own, of a document that has
//                symbol information: drawcore/symbol_information.h). A part stream missing
//                from a file gives the part's defaults.
// "Checksums"    u32 version (1), count, then per stream written (every one above but
//                "DocVersion2", in the order written) its name (text), size (u32) and CRC-32
//                (u32, resfile/crc32.h). Written by minor version 1 on; a file of minor
//                version 0 is read without it (one that holds it got it from a later version
//                and kept it as an unknown element while it rewrote the streams). When a file
//                holds it, each stream it lists (of the parts this process has) must be there
//                with those bytes: one missing is named as not found and one whose bytes
//                differ as damaged and is not read (the file then opens as a damaged one:
//                Document::UnreadFromFile, or refuses when the drawing cannot be read
//                without it). A drawing lacking "DocVersion2", "Document" or "Elements" does
//                not open, and they are named as not found.
//
// Every other element of the storage (a stream or storage this build does not know, the
// later issues' variables, modules and items) is kept untouched: it is copied from the
// storage the document was opened from into every storage it is saved to.
//
// Reading is bounded: every count and size is checked against the bytes left in its stream
// before anything is allocated, ids are positive and unique, references resolve, and a
// stream that does not read whole (or holds more than its layout) answers
// STG_E_DOCFILECORRUPT, leaving the document empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "drawcore/content_stream.h"
#include "win/types.h"

namespace drawcore {

class Document;
class Element;

inline constexpr wchar_t kVersionStream[] = L"DocVersion2";
inline constexpr wchar_t kDocumentStream[] = L"Document";
inline constexpr wchar_t kElementsStream[] = L"Elements";
// The sheets after the first (name, group, setup, elements) and every sheet's background
// sheet; written when the document has more than one sheet or a background sheet.
inline constexpr wchar_t kSheetsStream[] = L"Sheets";
// Every sheet's attribute sets, in the sheets' order; written when a sheet has any.
inline constexpr wchar_t kSheetAttributesStream[] = L"SheetAttributes";
inline constexpr wchar_t kChecksumsStream[] = L"Checksums";
inline constexpr std::uint32_t kFormatMajor = 1;
inline constexpr std::uint32_t kFormatMinor = 1;
inline constexpr std::uint32_t kDrawingFile = 0;
inline constexpr std::uint32_t kSymbolFile = 1;

// A stream of the document's storage that a library above the engine writes and reads: the
// relationships, the styles. write answers false when it has nothing to write (no stream
// then); saved tells which elements the stream is written for (all, or the set a transfer
// renders): what refers to others must leave out what joins elements outside it. read
// answers S_OK or an error (STG_E_DOCFILECORRUPT for damaged content); the document's
// elements exist by then, found by id.
struct ContentPart {
  std::wstring stream;
  std::function<bool(Document& document, const std::function<bool(const Element*)>& saved, ContentWriter& out)> write;
  std::function<HRESULT(Document& document, ContentReader& in)> read;
};
// Registers (or, for a stream already registered, replaces) a part.
void RegisterContentPart(ContentPart part);

}  // namespace drawcore

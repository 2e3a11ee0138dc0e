// A view's display filter set: per layer and per layer group (and for the set as a whole) the
// display flag, a second flag and overrides of colour, line weight and line style that the
// view draws in place of the elements' own.
//
// Entries are addressed by kind and id: kind 0 the set itself (id 0), 3 a layer, 5 a layer
// group, with the 16-bit id (the low 16 bits of an engine id are taken as well). An entry
// not written shows its elements (display TRUE, second flag FALSE, no override). What the
// view draws:
//   - an element of a layer whose display is FALSE is left out, and so is one of a layer
//     that belongs to a group whose display is FALSE; the elements of the active layer are
//     always drawn;
//   - a layer's colour and weight overrides replace the element's own; a group's apply to
//     its layers that have none of their own (the first such group in the manager's order).
// Every write is recorded for undo in the document the view shows, as one change of the
// undo group it falls in.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "com/bstr.h"
#include "com/unknown.h"
#include "drawcore/guid.h"
#include "drawcore/record_enum_interface.h"

// The override record handed between the set and its callers (88 bytes, unnamed bytes 0).
struct VexOverrideRecord {
  LONG reserved = 0;
  LONG kind = 0;     // 11 in the calls that set overrides, 0 in those that read them
  LONG present = 0;  // kVexOverride* bits: which overrides the record carries
  LONG color = 0;    // COLORREF
  double weight = 0.0;
  BYTE unused[64] = {};
};
static_assert(sizeof(VexOverrideRecord) == 88);

inline constexpr LONG kVexOverrideColor = 0x01;
inline constexpr LONG kVexOverrideWeight = 0x02;
inline constexpr LONG kVexOverrideStyle = 0x80;
inline constexpr LONG kVexFilterWhole = 0;
inline constexpr LONG kVexFilterLayer = 3;
inline constexpr LONG kVexFilterGroup = 5;

VEX_IID(IID_IVexDisplayFilterSet, 3EF27880-A679-11CE-81BB-08003601C61B);
class IVexDisplayFilterSet : public IUnknown {
 public:
  // 3: writes one entry. display and second, when not null, set those flags. mask names the
  // overrides that change (kVexOverride* bits): each named one is set from the record when
  // the record carries it (style: the style name, null for none), and removed otherwise.
  // S_FALSE for a kind other than 0, 3, 5 or a layer or group the sheet has not. Tests make
  // it fail as "IVexDisplayFilterSet::SetEntry" (drawcore::FailEngineCall).
  virtual HRESULT SetEntry(LONG kind, LONG id, BOOL* display, BOOL* second, LONG reserved,
                           VexOverrideRecord* record, BSTR style, LONG mask) = 0;
  // 4: reads one entry: the flags, the overrides it has (record->present) and the style
  // name (null when none). S_FALSE as above.
  virtual HRESULT GetEntry(LONG kind, LONG id, BOOL* display, BOOL* second, LONG reserved,
                           VexOverrideRecord* record, BSTR* style) = 0;
  virtual HRESULT ResetKind(LONG kind) = 0;  // 5: every entry of the kind back to its default
  // 6: SetEntry for the set itself (kind 0) or every layer (3) or every group (5).
  virtual HRESULT SetAll(LONG kind, BOOL* display, BOOL* second, VexOverrideRecord* record, BSTR style,
                         LONG mask) = 0;
  virtual HRESULT SetOwnFlag(BOOL flag) = 0;    // 7
  virtual HRESULT GetOwnFlag(BOOL* flag) = 0;   // 8
  VEX_RESERVED(9) VEX_RESERVED(10) VEX_RESERVED(11) VEX_RESERVED(12) VEX_RESERVED(13)
  virtual HRESULT HasOverrides() = 0;           // 14: S_OK when any entry differs from its default
  virtual HRESULT GetOwner(IUnknown** owner) = 0;  // 15: the sheet the view shows
};

// The display filter of a view: what its filter set can address, for the pages that show it.
// Categories, by index: 0 the layers (CATID_VexFilterLayers), 1 the layer groups
// (CATID_VexFilterLayerGroups); slot 4 enumerates their records (id, flags, name; the caller
// frees the name). Slot 5 enumerates a category's entries (name, 16-bit id, second text; the
// caller frees the texts), slot 6 the filter's children (name, kind, object; the caller frees
// the name and releases the object): the document the view shows is its one child, of kind 2
// (a document; attached files would follow it as further children). The document answers
// IVexDisplayFilter too, with the same categories and no children; both are named by the
// document's title (slot 10).
VEX_IID(CATID_VexFilterLayers, 79BCEFB0-F124-11CE-B823-08003601E4B0);
VEX_IID(CATID_VexFilterLayerGroups, B939FB40-0A52-11CF-81DB-08003601C61B);

struct VexFilterEntry {
  BSTR name;
  LONG id;
  BSTR text;
};

// Which columns of a category the display pages may edit (kVexCategory* bits of flags).
inline constexpr LONG kVexCategoryDisplay = 0x08;
inline constexpr LONG kVexCategorySecond = 0x10;
inline constexpr LONG kVexCategoryStyleWeight = 0x20;
inline constexpr LONG kVexCategoryColor = 0x80;

struct VexFilterCategory {
  GUID id;
  LONG reserved[3];
  LONG flags;
  BSTR name;
};

struct VexFilterChild {
  BSTR name;
  LONG kind;  // 2: a document
  IUnknown* object;
};

VEX_IID(IID_IEnumVexFilterEntries, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CA1);
class IEnumVexFilterEntries : public IVexRecordEnum<IEnumVexFilterEntries, VexFilterEntry> {};

VEX_IID(IID_IEnumVexFilterChildren, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CA2);
class IEnumVexFilterChildren : public IVexRecordEnum<IEnumVexFilterChildren, VexFilterChild> {};

// GUID private to this engine.
VEX_IID(IID_IEnumVexFilterCategories, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CA3);
class IEnumVexFilterCategories : public IVexRecordEnum<IEnumVexFilterCategories, VexFilterCategory> {};

VEX_IID(IID_IVexDisplayFilter, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CA0);
class IVexDisplayFilter : public IUnknown {
 public:
  virtual HRESULT GetCategoryCount(LONG* count) = 0;                       // 3
  virtual HRESULT EnumCategories(IEnumVexFilterCategories** categories) = 0;  // 4
  // 5: E_INVALIDARG for an index that is no category.
  virtual HRESULT EnumEntries(LONG category, IEnumVexFilterEntries** entries) = 0;
  virtual HRESULT EnumChildren(IEnumVexFilterChildren** children) = 0;  // 6
  VEX_RESERVED(7) VEX_RESERVED(8) VEX_RESERVED(9)
  virtual HRESULT GetName(BSTR* name) = 0;  // 10
};

namespace drawcore {

class Document;
class JsonWriter;
struct Symbology;

// The filter set of a view (any interface of a drawcore view), made on first use when create
// is set; S_FALSE and null when it has none and create is not set; E_INVALIDARG for what is
// no view of a document.
HRESULT FilterSetOfView(IUnknown* view, bool create, IVexDisplayFilterSet** out);

// The dump's "viewFilters": per view of the document, in its order, the set's own flag and
// its written entries (kind, id, display, second, colour, weight, style; null where the
// entry has no override). A view without a set lists none.
void WriteFilterSets(JsonWriter& json, const Document& document);

// What a view draws of each layer's elements, worked out once per drawing.
class LayerLooks {
 public:
  // The looks that view's filter set gives (every layer shown as it is when it has none).
  LayerLooks(IUnknown* view, const Document& document);
  bool Shown(uint16_t layer) const;
  // symbology with the layer's overrides in place.
  void Apply(uint16_t layer, Symbology& symbology) const;

 private:
  struct Look {
    bool shown = true;
    std::optional<COLORREF> color;
    std::optional<double> weight;
  };
  std::unordered_map<uint16_t, Look> looks_;
};

}  // namespace drawcore

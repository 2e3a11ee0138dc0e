// The base of every element kind: a COM object with a stable id in its document, its
// owner, layer, hidden flag, linear symbology, style key and attribute sets, answering the
// interfaces common to all elements (IVexGraphic, IVexTransformable, IVexDisplayFlags,
// IVexLinearSymbology, IVexStyled, IVexClassInfo, IPersist, IVexElementUpdate,
// IVexKeypoints, IDispatch). A kind adds its geometry through the virtuals below.
//
// Writing a kind:
//   class Line : public drawcore::Element, public IVexLineGeometry {
//     ... DRAWCORE_ELEMENT_IUNKNOWN  (forwards IUnknown to the base)
//     void* KindInterface(REFIID iid) override { return iid == IID_IVexLineGeometry ? static_cast<IVexLineGeometry*>(this) : nullptr; }
//     HRESULT SetLine(const void* r) override { return Modify([&] { memcpy(&line_, r, 48); return S_OK; }); }
//   };
// Every change of geometry goes through Modify() (or WillChange()/Changed()): undo
// records the geometry before and after, and listeners (views, spatial index) hear of it.
// A new element starts free with one reference owned by its creator; it joins a document
// when the persistence manager adds it (AddObject) or EngRegisterNewObject adds it to its
// home container.
#pragma once

#include <any>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "com/counted.h"
#include "com/dispatch.h"
#include "drawcore/attributes.h"
#include "drawcore/content_stream.h"
#include "drawcore/json_writer.h"
#include "drawcore/member_order.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/extent.h"
#include "drawcore/named_dispatch.h"
#include "drawcore/shared_symbology.h"

namespace drawcore {

class Document;
class MemberList;
class Parametric;

// The parts of an element that one change can touch; undo records each separately.
enum class Aspect { Geometry, Symbology, Style, Layer, Display, Attributes };

struct KeyPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  LONG type = 1;
};

// Key point types.
constexpr LONG kKeyPointEnd = 1;
constexpr LONG kKeyPointCenter = 2;
constexpr LONG kKeyPointDrag = 17;
constexpr LONG kKeyPointOnCurve = 32;
constexpr LONG kKeyPointCommand = kVexKeyPointCommand;

// Private to this engine: asked of any IUnknown, answers the Element itself (no reference).
VEX_IID(IID_DrawcoreElement, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2CE0);

// The interfaces that few callers ask of an element (IVexDisplayFlags, IVexLinearSymbology,
// IVexStyled, IVexClassInfo, IPersist, IVexElementUpdate, IVexDeleteQuery, IDispatch) are
// answered by a small object made for the caller (src/core/element_tear_off.h) that calls the
// element's members of the same names below: a document holds many elements, and each
// interface an element derives from costs it a pointer.
class Element : public com::Counted<IVexGraphic, IVexTransformable, IVexKeypoints> {
 public:
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // Elements take their memory from the element heap (drawcore/element_heap.h).
  static void* operator new(std::size_t bytes);
  static void operator delete(void* element, std::size_t bytes) noexcept;

  // The Element behind any interface of it; null for objects of other kinds. No reference.
  static Element* From(IUnknown* object);
  IUnknown* Identity() { return static_cast<IVexGraphic*>(this); }
  ULONG RefCount() const { return References(); }

  // ---- What a kind provides -----------------------------------------------------------
  virtual const char* KindName() const = 0;            // dump "kind": "line", "arc", ...
  virtual const CLSID& ClassId() const = 0;            // CLSID_Line2d, ...
  virtual Extent2d ComputeRange() const = 0;
  // Applies numerics' 3D matrix record (row vectors) to the geometry.
  virtual HRESULT TransformGeometry(const void* matrix3d) = 0;
  virtual std::any SaveGeometry() const = 0;
  // SaveGeometry into state, which a kind may overwrite in place when it holds a geometry of
  // its own type (no allocation for a record undo saves again and again).
  virtual void SaveGeometryInto(std::any& state) const { state = SaveGeometry(); }
  virtual void RestoreGeometry(const std::any& state) = 0;
  // The fields of the dump's "geometry" object, keys in byte order.
  virtual void WriteGeometry(JsonWriter& json) const = 0;
  // The SVG shape in model coordinates (y up) with stroke attributes given, e.g.
  // "<line x1=... stroke=... />".
  virtual std::string SvgShape(const std::string& strokeAttributes) const = 0;
  // A free copy of geometry, symbology, style, layer, display flags and attribute sets.
  virtual Element* Clone() const = 0;
  // The polylines a view draws the element with, in model coordinates: by default its
  // range's rectangle; kinds of straight pieces give them exactly.
  virtual std::vector<std::vector<tagGPosition2d>> Outline() const;
  virtual LONG KeyPointCount() const { return 0; }
  virtual bool KeyPointAt(LONG index, KeyPoint& point) const { return false; }
  virtual HRESULT MoveKeyPoint(LONG index, double x, double y) { return E_INVALIDARG; }
  // The kind's own interfaces (geometry, IVexNamedMembers, ...); null when not answered.
  virtual void* KindInterface(REFIID iid) { return nullptr; }
  // The kind's interfaces that an object made for the caller answers (one reference for the
  // caller in *out); E_NOINTERFACE for the others.
  virtual HRESULT KindTearOff(REFIID iid, void** out) { return E_NOINTERFACE; }
  // Whether the kind is drawn with a line format (answers IVexLinearSymbology); a text box
  // is drawn in its characters' formats instead.
  virtual bool HasLinearSymbology() const { return true; }
  // The kind's code as planar names curve kinds ('g' 103 line, 'i' 105 rectangle, 's' 115
  // ellipse, 't' 116 arc, 'u' 117 elliptical arc, 'v' 118 circle, 127 B-spline, ...);
  // automation's DrawingObjectsByType selects by it.
  virtual LONG KindCode() const { return 0; }
  // The members of a kind that holds elements (groups); null for the others.
  virtual MemberList* OwnMembers() { return nullptr; }
  // The parameters the relationship solver moves (drawcore/elements/parametric.h); null
  // for kinds without them.
  virtual Parametric* AsParametric() { return nullptr; }
  // ---- Document files (drawcore/document_format.h) -----------------------------------
  // The kind's content block: its geometry and what it keeps beside it. False: the kind has
  // no stored form, and a document holding it is not saved.
  virtual bool WriteContent(ContentWriter& out) const { return false; }
  // The elements the kind refers to, by id, read once every element of the document exists
  // and before the element joins it (the reader fails on a reference that does not resolve).
  virtual void WriteLinks(ContentWriter& out) const {}
  virtual void ReadLinks(ContentReader& in, const ElementLookup& find) {}
  virtual bool HasLinks() const { return false; }

  // ---- Engine-side state --------------------------------------------------------------
  LONG Id() const { return id_; }                       // 0 until the element joins a document
  Document* OwnerDocument() const { return document_; }
  MemberList* Owner() const { return owner_; }          // null while free
  bool IsFree() const { return owner_ == nullptr; }
  // The container a free element was made for (EngRegisterNewObject adds it there); the
  // element keeps the container's object alive while it is its home.
  MemberList* Home() const { return extras_ ? extras_->home : nullptr; }
  void SetHome(MemberList* home);
  // The document a free element made outside it was taken into (IVexPersistManager slot
  // 20) to wait for a container; null otherwise. Not counted: the element is the caller's.
  Document* InsertedInto() const { return IsFree() && extras_ ? extras_->insertedInto : nullptr; }
  void MarkInserted(Document* document);
  Extent2d Range() const { return ComputeRange(); }
  // What the element's picture covers: its range, and whatever its picture draws beyond it
  // (a dimension's text and terminators, a border's corners).
  Extent2d PictureExtent() const;

  // The element's layer. In a document it is one of the document's layers, named by its id;
  // a free element carries the name of the layer it asks for, which it takes when it joins a
  // document that has it (else the active layer).
  std::wstring LayerName() const;
  // E_INVALIDARG for an empty name, or in a document a name the document has no layer of.
  HRESULT SetLayerName(const std::wstring& layer);
  uint16_t LayerId() const { return layerId_; }  // 0 while free
  HRESULT SetLayerId(uint16_t id);
  // The layer as the element kind interfaces give and take it.
  HRESULT KindGetLayer(BSTR* layer) const;
  HRESULT KindSetLayer(LPCOLESTR layer);
  bool IsHidden() const { return (displayFlags_ & kVexDisplayHidden) != 0; }
  const Symbology& GetSymbology() const { return *symbology_; }
  HRESULT SetSymbology(const Symbology& symbology);
  // The same as a shared value (see SharedSymbology).
  const SharedSymbology& SharedSymbologyValue() const { return symbology_; }
  HRESULT SetSymbology(SharedSymbology symbology);
  LONG StyleKey() const { return styleKey_; }
  // Takes the style another element carries (its IVexStyled key; 0 none); negative keys are refused.
  HRESULT SetStyleKey(LONG key);
  const AttributeSets& Attributes() const;
  HRESULT SetAttributes(const AttributeSets& sets);
  // Edits the attribute sets in place, recorded for undo as SetAttributes is; an edit that
  // fails must leave them as they were.
  template <class Edit>
  HRESULT EditAttributes(Edit&& edit) {
    return Modify([&] { return edit(OwnExtras().attributes); }, Aspect::Attributes);
  }
  IVexKeypointEdit* KeyPointCallback() const { return extras_ ? extras_->keyPointCallback : nullptr; }

  // Records the aspect for undo before a change (a free element records nothing).
  void RecordChange(Aspect aspect);
  // A change begins (recorded as above) and ends, announced to the document's listeners
  // with the range from before it, which the outermost WillChange answers and its Changed is
  // given back (an element keeps no room for it). Pairs nest: only the outermost end announces.
  Extent2d WillChange(Aspect aspect = Aspect::Geometry);
  void Changed(const Extent2d& before, Aspect aspect = Aspect::Geometry);
  template <class Change>
  HRESULT Modify(Change&& change, Aspect aspect = Aspect::Geometry) {
    const Extent2d before = WillChange(aspect);
    HRESULT hr = change();
    Changed(before, aspect);
    return hr;
  }
  // The state of one aspect, saved and restored by undo.
  std::any SaveAspect(Aspect aspect) const;
  // The same into state, reusing the room it holds where the aspect's kind can.
  void SaveAspectInto(Aspect aspect, std::any& state) const;
  void RestoreAspect(Aspect aspect, const std::any& state);

  // The element's dump entry: id, kind, layer, hidden, geometry, symbology.
  void WriteDump(JsonWriter& json) const;       // the element's object in the dump
  void WriteDump(nlohmann::json& entry) const;  // the same as a document object

  // ---- IUnknown -------------------------------------------------------------------------
  HRESULT QueryInterface(REFIID iid, void** out) override;

  // ---- IVexGraphic ------------------------------------------------------------------------
  HRESULT GetGraphicFlags(BYTE* flags) override;
  HRESULT GetRange(tagGBox* range, tagVexFUZZDEFN* fuzz) override;
  // 4: the outline through the draw target's matrix into its device context
  // (drawcore/engine_view.h).
  HRESULT Draw(void* context, const void* target, LONG flags) override;
  HRESULT SetDrawRecord(const void* record) override { return S_OK; }
  // ---- IVexTransformable ------------------------------------------------------------------
  HRESULT Transform(const void* matrix3d, LONG flags) override;
  // ---- IVexDisplayFlags -------------------------------------------------------------------
  virtual HRESULT GetDisplayFlags(DWORD* flags);
  virtual HRESULT SetDisplayFlags(DWORD mask, DWORD value);
  // ---- IVexLinearSymbology ----------------------------------------------------------------
  virtual HRESULT SetColor(COLORREF color);
  virtual HRESULT GetColor(COLORREF* color);
  virtual HRESULT GetWidth(double* width);
  virtual HRESULT SetWidth(double width);
  virtual HRESULT GetStyleName(BSTR* name);
  virtual HRESULT SetStyleName(LPCOLESTR name);
  virtual HRESULT GetDashName(BSTR* name);
  virtual HRESULT SetDashName(LPCOLESTR name);
  virtual HRESULT ElementPlaced(LONG flags);
  // ---- IVexStyled -------------------------------------------------------------------------
  virtual HRESULT SetStyle(IUnknown* style);
  virtual HRESULT GetStyleKey(LONG* key);
  // ---- IVexClassInfo, IPersist ------------------------------------------------------------
  virtual HRESULT GetClassId(CLSID* out);
  virtual HRESULT GetOwnerRecord(LONG* out);
  virtual HRESULT GetClassID(CLSID* out);
  // ---- IVexElementUpdate ------------------------------------------------------------------
  virtual HRESULT RemoveSelf();
  // The kind's name ("line", "group", ...).
  virtual HRESULT GetDescription(VARIANT options, BSTR* text);
  virtual HRESULT MoveByPoints(const tagGPosition2d* from, const tagGPosition2d* to);
  virtual HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1);
  // ---- IVexDeleteQuery: a protected element refuses deletion ---------------------------------
  virtual HRESULT QueryDelete(IUnknown* selectSet, LONG* allow);
  void SetDeleteProtected(bool protect) { deleteProtected_ = protect; }
  bool IsDeleteProtected() const { return deleteProtected_; }
  // ---- IVexKeypoints ----------------------------------------------------------------------
  HRESULT GetKeyPointCount(LONG* count) override;
  HRESULT GetKeyPoint(LONG index, double* x, double* y, double* z, LONG* type, IUnknown** out) override;
  HRESULT SetKeyPoint(LONG index, double x, double y, double z) override;
  HRESULT SetKeyPointCallback(IVexKeypointEdit* callback) override;
  // ---- IDispatch: "AttributeSets", "GetKeyPoint", "KeyPointCount", "Parent", "Layer",
  //      "Visible", "Id" ---------------------------------------------------------------------
  virtual std::initializer_list<const wchar_t*> MemberNames() const;
  virtual HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argumentError);

 protected:
  Element();
  // Whether a kind is answering a call from the command's key-point interface
  // (KeyPointCallback), and the flag it sets for as long as it does.
  bool CommandAnswering() const { return extras_ && extras_->answeringCommand; }
  bool& CommandAnsweringFlag() { return OwnExtras().answeringCommand; }
  // A free copy of source's engine state (symbology, style, layer, flags, attributes).
  explicit Element(const Element* source);
  ~Element() override;

 private:
  friend class Document;
  friend class DocumentArchive;
  // Joining a document's lists: the element takes the layer it asks for, or the active one;
  // leaving them: it keeps its layer's name.
  void JoinLayers();
  void LeaveLayers();
  friend class MemberList;
  friend class MemberOrder;
  friend class UndoRecorder;

  // What the installed relationship interface provider answers for iid (E_NOINTERFACE: none).
  HRESULT RelationshipInterfaceOf(REFIID iid, void** out);

  // What few elements carry: a document holds many elements, and most of them have no
  // attribute sets, no command's key-point interface and are no longer free.
  struct Extras {
    MemberList* home = nullptr;
    Document* insertedInto = nullptr;
    std::wstring freeLayer;  // the layer a free element asks for
    AttributeSets attributes;
    IVexKeypointEdit* keyPointCallback = nullptr;  // counted
    bool answeringCommand = false;                 // a call from the callback is running
  };
  Extras& OwnExtras();
  // The layer a free element asks for by name; empty when none.
  const std::wstring& FreeLayer() const;
  void SetFreeLayer(std::wstring layer);

  LONG id_ = 0;
  Document* document_ = nullptr;
  MemberList* owner_ = nullptr;
  MemberOrderNode orderNode_;  // its place in its owner's order
  SharedSymbology symbology_;
  std::unique_ptr<Extras> extras_;  // null until the element needs one
  // The undo level that last recorded aspects of this element, and which (bits by Aspect):
  // the recorder answers "already recorded" from them without a look-up.
  uint64_t recordedLevel_ = 0;
  DWORD displayFlags_ = 0;
  LONG styleKey_ = 0;
  // In a document, the element's layer there. A free element read from a document file for
  // the document it joins may carry the id of its layer there already (JoinLayers keeps it).
  uint16_t layerId_ = 0;
  uint16_t changeDepth_ = 0;  // open WillChange/Changed pairs
  uint8_t recordedAspects_ = 0;
  bool ownSymbology_ = false;  // set by a symbology setter; ElementPlaced keeps it
  bool deleteProtected_ = false;
};

}  // namespace drawcore

// Forwards IUnknown of a kind that adds interfaces of its own to the Element base.
#define DRAWCORE_ELEMENT_IUNKNOWN                                                                      \
  HRESULT QueryInterface(REFIID iid, void** out) override { return ::drawcore::Element::QueryInterface(iid, out); } \
  ULONG AddRef() override { return ::drawcore::Element::AddRef(); }                                     \
  ULONG Release() override { return ::drawcore::Element::Release(); }

// The layer slots of an element kind interface (drawcore/element_kind_interfaces.h).
#define DRAWCORE_KIND_LAYER                                                              \
  HRESULT GetLayer(BSTR* layer) override { return ::drawcore::Element::KindGetLayer(layer); } \
  HRESULT SetLayer(LPCOLESTR layer) override { return ::drawcore::Element::KindSetLayer(layer); }

// A placed symbol, as much of it as the modify commands use: an origin (key point 0) and the
// symbol's connection points (key points 1, 2, ...), kept relative to the origin and drawn as
// a square marker at the origin with a spoke to each connection point. Moving the origin
// moves the whole symbol; moving a connection point moves that point alone. A symbol may
// name the command a right click on it runs (IVexCommandInfo, usage 2): a command class, a
// macro with its arguments, or the association of the third kind.
//
// Its settings (drawcore/symbol_interfaces.h) are recorded for undo with its geometry. The
// scale applies about the origin to the marker and the connection points as they are drawn
// and as key points give them.
#pragma once

#include <string>
#include <vector>

#include "drawcore/command_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore {

class Symbol : public Element,
               public IVexSymbol,
               public IVexSymbolProperties,
               public IVexCommandInfo,
               public IVexSymbolLink,
               public IVexSymbolScale,
               public IVexSymbolScaleFactor,
               public IVexSymbolInstance,
               public IVexSymbolDisplayOption,
               public IVexSymbolParameters,
               public IVexParameterDescription,
               public IVexRelatedObjects,
               public IVexParameterDrivers {
 public:
  // A parameter of a parametric symbol: a value with units (unitType >= 0) or a text (-1).
  struct Parameter {
    std::wstring name;
    LONG unitType = -1;
    double value = 0.0;
    std::wstring text;
    bool shown = true;
    bool driven = false;
    bool operator==(const Parameter&) const = default;
  };
  struct Representation {
    USHORT id = 0;
    std::wstring name;
    bool operator==(const Representation&) const = default;
  };

  // What a placement carries beside its geometry.
  struct Settings {
    BYTE kindFlags = 4;  // bit 2 alone: a plain placed symbol
    std::wstring path;   // of the symbol document
    LONG linkKind = 0;
    LONG updateChoice = 0;
    double scale = 1.0;
    bool scaleLocked = false;
    bool readOnly = false;
    double placementValue = 0.0;
    bool option = false;
    bool displayOption = false;
    USHORT representation = 0;
    std::vector<Parameter> parameters;
    std::vector<Representation> representations;
    bool operator==(const Settings&) const = default;
  };

  // The command of a usage: kind 0 a command class (clsid, library text), 1 a macro (macro,
  // arguments), 2 the third kind; -1 none.
  struct Command {
    LONG kind = -1;
    CLSID clsid{};
    std::wstring library;
    std::wstring macro;
    std::wstring arguments;
  };

  // A free symbol at origin with its connection points (model positions) and the half width
  // of its marker; one reference for the caller. Null for a non-finite position or size.
  static Symbol* Create(const tagGPosition2d& origin, const std::vector<tagGPosition2d>& points, double size);
  const tagGPosition2d& Origin() const { return origin_; }
  tagGPosition2d PointAt(size_t index) const;
  void SetRightClickCommand(Command command) { rightClick_ = std::move(command); }
  const Settings& GetSettings() const { return settings_; }
  // Replaces the settings as one recorded change; E_INVALIDARG for a scale that is not a
  // finite value above zero or a link kind, update choice or placement value out of range.
  HRESULT SetSettings(const Settings& settings);

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "symbol"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override;
  // A symbol read from its content block; null when the block holds no valid symbol.
  static Symbol* ReadContent(ContentReader& in);
  std::any SaveGeometry() const override;
  void RestoreGeometry(const std::any& state) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Symbol(this); }
  LONG KeyPointCount() const override { return static_cast<LONG>(offsets_.size()) + 1; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;
  void* KindInterface(REFIID iid) override;

  // ---- IVexCommandInfo --------------------------------------------------------------------
  // Usage 2 answers the right-click command (texts task-allocated, null when empty; kind -1
  // when the symbol names none); other usages answer E_FAIL with kind -1.
  HRESULT GetCommand(LONG usage, LONG* kind, CLSID* clsid, LPOLESTR* library, LPOLESTR* macro,
                     LPOLESTR* arguments) override;

  // ---- IVexGraphic: the kind flags ---------------------------------------------------------
  HRESULT GetGraphicFlags(BYTE* flags) override;
  // ---- IVexSymbol, IVexSymbolProperties ---------------------------------------------------
  HRESULT GetOrigin(double* position) override;
  HRESULT GetLayer(BSTR* layer) override;
  HRESULT SetLayer(LPCOLESTR layer) override;
  HRESULT GetOption(VARIANT_BOOL* option) override;
  HRESULT SetOption(VARIANT_BOOL option) override;
  // ---- IVexSymbolLink ---------------------------------------------------------------------
  HRESULT GetPath(BSTR* path) override;
  HRESULT GetLinkKind(LONG* kind) override;
  HRESULT SetLinkKind(LONG kind) override;
  HRESULT GetUpdateChoice(LONG* index) override;
  HRESULT SetUpdateChoice(LONG index) override;
  HRESULT RunVerb(LONG verb) override;
  // ---- IVexSymbolScale, IVexSymbolScaleFactor ---------------------------------------------
  HRESULT GetScale(double* scale) override;
  HRESULT SetScale(double scale) override;
  HRESULT GetScaleFactor(double* scale) override { return GetScale(scale); }
  HRESULT SetScaleFactor(double scale) override { return SetScale(scale); }
  // ---- IVexSymbolInstance -----------------------------------------------------------------
  HRESULT GetPlacementValue(double* value) override;
  HRESULT SetPlacementValue(double value) override;
  HRESULT GetScaleLock(VARIANT_BOOL* locked) override;
  HRESULT SetScaleLock(VARIANT_BOOL locked) override;
  HRESULT GetReadOnly(VARIANT_BOOL* readOnly) override;
  HRESULT Rebuilt() override { return S_OK; }
  // ---- IVexSymbolDisplayOption ------------------------------------------------------------
  HRESULT GetDisplayOption(BOOL* option) override;
  HRESULT SetDisplayOption(BOOL option) override;
  // ---- IVexSymbolParameters, IVexParameterDescription -------------------------------------
  HRESULT GetContents(IVexEnumParameterContent** contents, USHORT* representation, LONG reserved) override;
  HRESULT Apply(IVexEnumParameterContent* contents, USHORT representation, IUnknown* update) override;
  HRESULT GetDescription(IUnknown** description) override;
  HRESULT EnumNames(IEnumVARIANT** names) override;
  HRESULT EnumRepresentations(IVexEnumRepresentation** representations) override;
  HRESULT IsShown(LONG parameter) override;
  // ---- IVexRelatedObjects, IVexParameterDrivers: the driven parameters ---------------------
  HRESULT Relate(IUnknown*) override { return E_NOTIMPL; }
  HRESULT Unrelate(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetCount(LONG*) override { return E_NOTIMPL; }
  HRESULT Enumerate(IEnumUnknown**) override { return E_NOTIMPL; }
  HRESULT GetRelated(IUnknown** related, REFGUID relation) override;
  HRESULT Clear() override { return E_NOTIMPL; }
  HRESULT GetCount(USHORT* count) override;
  HRESULT GetItem(LONG index, REFIID iid, void** item, LONG* parameter) override;

 private:
  struct Geometry {
    tagGPosition2d origin;
    std::vector<tagGPosition2d> offsets;
    Settings settings;
  };
  // Changes one setting as a recorded change.
  template <class Edit>
  HRESULT EditSettings(Edit&& edit) {
    Settings changed = settings_;
    edit(changed);
    return SetSettings(changed);
  }
  tagGPosition2d ScaledOffset(size_t index) const;
  void WriteSettings(ContentWriter& out) const;
  static bool ReadSettings(ContentReader& in, Settings& settings);
  void WriteParameters(ContentWriter& out) const;
  static bool ReadParameters(ContentReader& in, Settings& settings);
  void WriteParametersJson(JsonWriter& json) const;
  std::vector<LONG> DrivenParameters() const;
  Symbol(const tagGPosition2d& origin, std::vector<tagGPosition2d> offsets, double size)
      : origin_(origin), offsets_(std::move(offsets)), size_(size) {}
  explicit Symbol(const Symbol* source);

  tagGPosition2d origin_;
  std::vector<tagGPosition2d> offsets_;  // of the connection points from the origin
  double size_;
  Command rightClick_;
  Settings settings_;
};

}  // namespace drawcore

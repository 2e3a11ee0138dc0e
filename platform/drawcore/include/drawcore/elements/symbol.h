// A placed symbol, as much of it as the modify commands use: an origin (key point 0) and the
// symbol's connection points (key points 1, 2, ...), kept relative to the origin and drawn as
// a square marker at the origin with a spoke to each connection point. Moving the origin
// moves the whole symbol; moving a connection point moves that point alone. A symbol may
// name the command a right click on it runs (IVexCommandInfo, usage 2): a command class, a
// macro with its arguments, or the association of the third kind.
#pragma once

#include <string>
#include <vector>

#include "drawcore/command_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore {

class Symbol : public Element, public IVexSymbol, public IVexSymbolProperties, public IVexCommandInfo {
 public:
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

 private:
  struct Geometry {
    tagGPosition2d origin;
    std::vector<tagGPosition2d> offsets;
  };
  Symbol(const tagGPosition2d& origin, std::vector<tagGPosition2d> offsets, double size)
      : origin_(origin), offsets_(std::move(offsets)), size_(size) {}
  explicit Symbol(const Symbol* source);

  tagGPosition2d origin_;
  std::vector<tagGPosition2d> offsets_;  // of the connection points from the origin
  double size_;
  Command rightClick_;
};

}  // namespace drawcore

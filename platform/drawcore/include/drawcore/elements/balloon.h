// A balloon element: a text in a shape at its position, with a leader from an element it is
// attached to (the leader's start end, drawn with the terminator) to the shape's outline.
// Its position is the leader's connect end, which the balloon's leader face moves as its
// open end. The height is the text's height in model units; the shapes (leader_interfaces.h)
// are drawn one height from the centre. A free balloon's leader starts where the balloon is
// and is not drawn. Dump kind "balloon": the leader's fields with "height", "shape", "sides"
// and "text".
#pragma once

#include "drawcore/elements/leader.h"

namespace drawcore {

class Balloon : public Leader, public IVexBalloon {
 public:
  static constexpr LONG kShapeCount = 13;
  static constexpr LONG kMinSides = 3;
  static constexpr LONG kMaxSides = 18;

  // A free balloon at position with one reference for the caller.
  static Balloon* Create(const tagGPosition2d& position);
  tagGPosition2d Position() const { return Points().back(); }

  HRESULT QueryInterface(REFIID iid, void** out) override { return Element::QueryInterface(iid, out); }
  ULONG AddRef() override { return Element::AddRef(); }
  ULONG Release() override { return Element::Release(); }

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "balloon"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  bool WriteContent(ContentWriter& out) const override;
  static Balloon* ReadContent(ContentReader& in);
  std::any SaveGeometry() const override { return State{path_, balloon_}; }
  void RestoreGeometry(const std::any& state) override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Balloon(this); }

  // ---- IVexBalloon ------------------------------------------------------------------------
  HRESULT SetShape(LONG shape) override;
  HRESULT GetShape(LONG* shape) override;
  HRESULT SetSides(LONG sides) override;
  HRESULT GetSides(LONG* sides) override;
  HRESULT SetHeight(double height) override;
  HRESULT GetHeight(double* height) override;
  HRESULT SetText(BSTR text) override;
  HRESULT GetText(BSTR* text) override;
  HRESULT AttachTo(IUnknown* element, double x, double y, double z, LONG flag) override;
  HRESULT GetAnchor(IUnknown** element) override { return GetStartObject(element); }
  HRESULT PlaceFree(double x, double y, double z) override;

 protected:
  // A free balloon at position (kinds of balloon that answer further faces derive from it).
  explicit Balloon(const tagGPosition2d& position) : Leader(position, position) {}
  void* KindInterface(REFIID iid) override;
  void AddDumpFields(DumpFields& fields, JsonWriter& json) const override;
  // A balloon's terminator is as high as its text.
  double TerminatorHeight(const std::vector<tagGPosition2d>&) const override { return balloon_.height; }

 private:
  struct Look {
    LONG shape = 1;
    LONG sides = 3;
    double height = 2.0;
    std::wstring text;
  };
  struct State {
    Path path;
    Look look;
  };
  explicit Balloon(const Balloon* source) : Leader(source), balloon_(source->balloon_) {}
  // The outline's corners around the centre (none for shape 0, a circle's for shape 1).
  std::vector<tagGPosition2d> Corners(const tagGPosition2d& centre) const;
  std::string SvgOutline(const std::string& stroke, const tagGPosition2d& centre) const;

  Look balloon_;
};

}  // namespace drawcore

// A leader element: a polyline from its start end (vertex 0, drawn with the terminator of its
// record) to its connect end, each end free or attached to an element (the rules are in
// drawcore/leader_interfaces.h). It keeps its own copy of a dimension style's record, taken
// from the document's active dimension style when it is made, and shows it through
// IVexDimensionFormat. Dump kind "leader" with {"vertices", "start", "connect" (each
// {"element": id or 0, "flags"}), "breakLine", "breakLength", "leaderLine", "directionLock",
// "terminator", "style"}.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/elements/dimension_format.h"
#include "drawcore/leader_interfaces.h"

namespace drawcore {

class Leader : public Element,
               public IVexLeader,
               public IVexLeaderSupport,
               public IVexKeypointEdit,
               public FormatOwner {
 public:
  // A free leader from start to connect with one reference for the caller.
  static Leader* Create(const tagGPosition2d& start, const tagGPosition2d& connect);
  // The vertices as drawn: attached ends where their elements put them.
  std::vector<tagGPosition2d> Points() const;
  IUnknown* StartObject() const { return path_.start.object.get(); }
  IUnknown* ConnectObject() const { return path_.connect.object.get(); }

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "leader"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override;
  void WriteLinks(ContentWriter& out) const override;
  void ReadLinks(ContentReader& in, const ElementLookup& find) override;
  bool HasLinks() const override { return true; }
  // A leader read from its content block, its ends free until its links are read; null when
  // the block holds none.
  static Leader* ReadContent(ContentReader& in);
  std::any SaveGeometry() const override { return path_; }
  void RestoreGeometry(const std::any& state) override { path_ = std::any_cast<Path>(state); }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Leader(this); }
  LONG KeyPointCount() const override { return static_cast<LONG>(path_.vertices.size()); }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- FormatOwner ------------------------------------------------------------------------
  IUnknown* FormatIdentity() override { return Identity(); }
  const DimensionStyleData& Format() const override { return path_.format; }
  const std::wstring& StyleName() const override { return path_.styleName; }
  HRESULT ChangeFormat(const std::function<void(DimensionStyleData&)>& change) override;
  HRESULT TakeStyle(const wchar_t* name) override;

  // ---- IVexLeader -------------------------------------------------------------------------
  HRESULT GetBreakLength(double* length) override;
  HRESULT SetBreakLength(double length) override;
  HRESULT GetBreakLine(LONG* flag) override;
  HRESULT SetBreakLine(LONG flag) override;
  HRESULT GetLeaderLine(LONG* flag) override;
  HRESULT SetLeaderLine(LONG flag) override;
  HRESULT InsertVertex(double x, double y, double z) override;
  HRESULT RemoveVertex(double x, double y, double z) override;
  HRESULT MoveOpenEnd(double x, double y, double z, LONG flags) override;
  HRESULT VertexAt(double x, double y, double tolerance, LONG* index) override;
  HRESULT GetDirectionLock(LONG* value) override;
  HRESULT SetDirectionLock(LONG value) override;
  HRESULT SetConnectFlags(LONG flags) override;
  HRESULT GetConnectFlags(LONG* flags) override;
  HRESULT AttachConnect(IDispatch* object) override;
  HRESULT GetConnectObject(IUnknown** object) override;
  HRESULT SetConnectPoint(tagGPosition2d point) override;
  HRESULT SetStartFlags(LONG flags) override;
  HRESULT GetStartFlags(LONG* flags) override;
  HRESULT GetConnectPoint(double* x, double* y) override;
  HRESULT GetStartPoint(double* x, double* y) override;
  HRESULT AttachStart(IDispatch* element) override;
  HRESULT GetStartObject(IUnknown** element) override;
  HRESULT SetStartPoint(tagGPosition2d point) override;

  // ---- IVexLeaderSupport ------------------------------------------------------------------
  HRESULT AttachStartTo(IDispatch* object, double x, double y) override;
  HRESULT GetAnchor(IUnknown** object) override { return GetStartObject(object); }
  HRESULT PlaceStart(double x, double y) override;
  HRESULT AttachLastTo(IDispatch* object, double x, double y) override;
  HRESULT PlaceLast(double x, double y) override;
  HRESULT SetAutoShapeConnection(LONG on) override;

  // ---- IVexKeypointEdit: the vertices ------------------------------------------------------
  using Element::GetKeyPoint;
  // IVexKeypoints slot 5 also takes the indexes raised by 500.
  HRESULT SetKeyPoint(LONG index, double x, double y, double z) override { return MoveKeyPoint(index, x, y); }
  HRESULT GetKeyPointCount(LONG* count) override { return Element::GetKeyPointCount(count); }
  HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type, LONG flags) override;
  HRESULT SetKeyPoint(LONG index, const tagGPosition* position) override;
  HRESULT GetKeyPointName(LONG index, BSTR* name) override { return E_NOTIMPL; }

 protected:
  struct End {
    com::Ref<IUnknown> object;  // null: free at its vertex
    tagGPosition2d offset{};    // from the object's anchor
    LONG flags = 0;
  };
  struct Path {
    std::vector<tagGPosition2d> vertices;  // two or more; an attached end's vertex is where it last was
    End start, connect;
    bool breakLine = false;
    double breakLength = 0.0;
    bool leaderLine = true;
    LONG directionLock = 0;
    DimensionStyleData format = DimensionStyleDefault();
    std::wstring styleName;
    LONG styleKey = 0;
  };
  enum class Which { None, Start, Connect };

  Leader(const tagGPosition2d& start, const tagGPosition2d& connect);
  explicit Leader(const Leader* source) : Element(source), path_(source->path_) {}
  void* KindInterface(REFIID iid) override;
  const Path& PathState() const { return path_; }
  // The path of a content block (false: the block holds none).
  static bool ReadPath(ContentReader& in, Path* path);
  // The height the record's terminator and text are drawn at (model units).
  double DrawnHeight() const;
  // The terminator's size on a leader through points.
  virtual double TerminatorHeight(const std::vector<tagGPosition2d>& points) const;
  std::string SvgPolyline(const std::string& strokeAttributes, const std::vector<tagGPosition2d>& points) const;
  // The dump's geometry fields by key (written in key order); a kind adds its own.
  using DumpFields = std::map<std::string, std::function<void()>>;
  virtual void AddDumpFields(DumpFields& fields, JsonWriter& json) const;

  Path path_;

 private:
  tagGPosition2d EndPoint(const End& end, size_t vertex) const;
  HRESULT Attach(Which which, IUnknown* object);
  HRESULT Place(Which which, const tagGPosition2d& point, bool keepAttachment);
  IVexDimensionFormat* FormatFace();
  End& EndOf(Which which) { return which == Which::Start ? path_.start : path_.connect; }
  HRESULT SetEndFlags(Which which, LONG flags);
  HRESULT GetEndObject(Which which, IUnknown** object);
  size_t VertexOf(Which which) const { return which == Which::Start ? 0 : path_.vertices.size() - 1; }

  Which justAttached_ = Which::None;  // the end whose attach call came last
  std::unique_ptr<DimensionFormat> format_;  // made when first asked for
};

// The anchor an attached end keeps its offset from: the element's first key point, else the
// low corner of its range; (0, 0) for an object that is not an element of this engine.
tagGPosition2d AttachmentAnchor(IUnknown* object);

}  // namespace drawcore

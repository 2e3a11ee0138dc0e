/*
 * Carries out the operations on 2D graphics: showing, transforming, mirroring, duplicating,
 * copying to the clipboard and changing the drawing order. Most changes follow one path: Mark
 * announces the graphic as modified, an interface of the graphic or its container does the work,
 * and Recompute lets the engine settle the result. Duplicates come from an object copier set up by
 * CopierFor, whose new objects must be registered before a copy is moved or selected. Failures are
 * reported through HRerr where they are met, so callers of the local helpers pass the result on
 * without reporting it twice.
 */
#include "daxutil/UGRAPH2D.h"

#include <vector>

#include <new>

#include "basekit/cocreate.h"
#include "basekit/errors.h"
#include "com/ref.h"
#include "core/uenum.h"
#include "daxutil/UHELPERS.h"
#include "daxutil/uvarhold.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "picturex/picturex.h"
#include "solvekit/solvekit.h"

#define VEX_SOURCE_PATH "services\\daxutil\\UGRAPH2D"

namespace {

// The bit of GetTransformFlags by which a graphic asks for TransformSelf; Apply looks at it only
// under Path::ScalesItself.
constexpr DWORD kScalesItself = 0x80000000u;

using GraphicEnum = ArrayEnumerator<IEnumUnknown, IUnknown*>;
using OwnerEnum = CallbackEnumerator<IEnumUnknown, IUnknown*>;


HRESULT Recompute() {
  HRESULT hr = EngRecompute();
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// Announces a change to the graphic. The transforming functions call it before Apply, which counts
// on that and makes no announcement of its own.
HRESULT Mark(IUnknown* graphic, REFIID iid) {
  HRESULT hr = MarkGraphicModified(graphic, iid);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

tagGMatrix2d Translation(double dx, double dy) { return NumMatrix2dTranslation(NumVector2dMake(dx, dy)); }

// T(-centre) · m · T(centre): m about centre.
tagGMatrix2d About(const tagGMatrix2d& m, const tagGPosition2d& centre) {
  // The left factor acts first. With centre (2, 0) and m a counterclockwise quarter turn, the
  // point (3, 0) goes to (1, 0), turns to (0, 1) and comes back as (2, 1), while the centre itself
  // stays where it is.
  return NumMatrix2dMultiply(NumMatrix2dMultiply(Translation(-centre.x, -centre.y), m), Translation(centre.x, centre.y));
}

// How a transform reaches the graphic: through IVexTransformable alone; bracketed by
// IVexRelatedTransform when the graphic answers it; or, bracketed, through the related
// interface's own operation when its flags say the graphic scales itself.
enum class Path { Plain, Related, ScalesItself };

// Applies the transform to the graphic announced already.
HRESULT Apply(IUnknown* graphic, const tagGTransform3d& transform, Path path) {
  HRESULT hr = S_OK;
  com::Ref<IVexTransformable> transformable = COM_QUERY_AS(IVexTransformable, graphic, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexRelatedTransform> related;
  // The related interface is optional: its absence is no error, and the graphic is then
  // transformed as under Path::Plain.
  if (path != Path::Plain) related = COM_QUERY_AS(IVexRelatedTransform, graphic);
  if (!related) {
    hr = transformable->Transform(&transform, 0);
  } else {
    // The bracket is closed before the result is looked at, so a transform that fails does not
    // leave it open.
    related->BracketTransform(1);
    // Flags start at 0, so when they are not asked for the ordinary Transform is used inside the
    // bracket.
    DWORD flags = 0;
    if (path == Path::ScalesItself) related->GetTransformFlags(&flags);
    hr = (flags & kScalesItself) ? related->TransformSelf(&transform) : transformable->Transform(&transform, 0);
    related->BracketTransform(0);
  }
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : S_OK;
}

// Applies the transform (the graphic announced already) and recomputes.
HRESULT Transformed(IUnknown* graphic, const tagGTransform3d& transform, Path path) {
  // For a single graphic the solver runs right after the transform. Callers that change several
  // graphics use Apply or the interface directly and recompute once at the end.
  HRESULT hr = Apply(graphic, transform, path);
  return FAILED(hr) ? hr : Recompute();
}

HRESULT RangeOf(IUnknown* graphic, tagGBox& range) {
  HRESULT hr = S_OK;
  com::Ref<IVexGraphic> drawable = COM_QUERY_AS(IVexGraphic, graphic, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  tagVexFUZZDEFN fuzz{};
  if (FAILED(hr = drawable->GetRange(&range, &fuzz))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

tagGPosition2d CentreOf(const tagGBox& range) {
  return {(range.low.x + range.high.x) * 0.5, (range.low.y + range.high.y) * 0.5};
}

// Fetch callback of an enumeration whose only item is its owner. The cursor goes from 0 to 1 with
// the first fetch, which answers 0; each later fetch answers 1, the end. With no out pointer the
// item is merely skipped, and no reference is added.
int FetchOwnerOnce(IUnknown** out, void*, ULONG* cursor, IUnknown* owner) {
  if (*cursor > 0) return 1;
  if (out) {
    *out = owner;
    owner->AddRef();
  }
  ++*cursor;
  return 0;
}

HRESULT ApplicationService(com::Ref<IVexApplicationService>& application) {
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// ---- Duplicating ------------------------------------------------------------------------

// A copier that puts copies of graphic's kind in graphic's own document and root container.
HRESULT CopierFor(IUnknown* graphic, com::Ref<IVexObjectCopier>& copier) {
  com::Ref<IVexPersistManager> manager;
  HRESULT hr = EngGetObjectDocument(graphic, manager.put());
  // A call that succeeds without giving a manager is turned into E_FAIL, since the steps below
  // need the document.
  if (FAILED(hr) || !manager) return HRerr(FAILED(hr) ? hr : E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexDocument> drawing = manager.As<IVexDocument>(IID_IVexDocument, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IUnknown> document = drawing.As<IUnknown>(IID_IUnknown, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexGraphicContainer> graphics;
  if (FAILED(hr = GetDocumentGraphics(graphic, graphics.put()))) return hr;
  com::Ref<IUnknown> root = graphics.As<IUnknown>(IID_IUnknown, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = VexCoCreateInstance(CLSID_VexObjectCopier, nullptr, CLSCTX_INPROC_SERVER, IID_IVexObjectCopier,
                           copier.put_void());
  if (FAILED(hr)) {
    RCfatalerr(CLSID_VexObjectCopier, 1, hr, VEX_SOURCE_PATH, __LINE__);
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  // Document and root container are each mapped to themselves, so source and target of the copying
  // are the same place.
  if (FAILED(hr = copier->MapTarget(document.get(), document.get(), 0))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = copier->MapTarget(root.get(), root.get(), 0))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

// An enumerator of the one graphic.
HRESULT OneGraphic(IUnknown* graphic, com::Ref<IEnumUnknown>& items) {
  IUnknown** array = GraphicEnum::AllocateArray(1);
  if (!array) return HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
  array[0] = graphic;
  // The array holds a reference of its own, the counterpart of the Release in
  // GraphicArrayEnumRelease.
  graphic->AddRef();
  HRESULT hr = GraphicEnum::Create(IID_IEnumUnknown, nullptr, array, 1, GraphicArrayEnumFetch, GraphicArrayEnumCopy,
                                   GraphicArrayEnumRelease, items.put());
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// Registers every new object of the copier's list with the engine.
HRESULT RegisterNewObjects(IVexObjectCopier* copier) {
  void* position = nullptr;
  HRESULT hr = copier->GetStartPosition(&position);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // GetNext moves the position on, and a null position ends the list. Only entries that carry
  // kVexCopyRegister are registered; the others are passed over.
  while (position) {
    com::Ref<IUnknown> source, copy;
    DWORD flags = 0;
    if (FAILED(hr = copier->GetNext(&position, source.put(), copy.put(), &flags))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if ((flags & kVexCopyRegister) && FAILED(hr = EngRegisterNewObject(copy.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  return S_OK;
}

// A count that cannot be read is taken as no copies, and the callers then end with S_OK and
// nothing to show.
bool MadeCopies(IVexObjectCopier* copier) {
  LONG count = 0;
  return SUCCEEDED(copier->GetCount(&count)) && count != 0;
}

// An offset given as an automation value; left out (VT_ERROR) it is 0.
HRESULT OffsetOf(const VARIANT& value, double* offset) {
  *offset = 0.0;
  if (value.vt == VT_ERROR) return S_OK;
  VariantHold<> number;
  // Anything automation can turn into a double is accepted: an integer 3 becomes 3.0. A value that
  // cannot be converted is a failure and leaves the offset at 0.
  HRESULT hr = VariantChangeType(number.get(), &value, 0, VT_R8);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *offset = number->dblVal;
  return S_OK;
}

// The automation form of an omitted optional argument. OffsetOf reads it as 0, so MirrorGraphic
// can ask for a duplicate lying exactly on its source.
VARIANT LeftOut() {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ERROR;
  value.scode = DISP_E_PARAMNOTFOUND;
  return value;
}

// The environment the graphic is shown in is about to change.
HRESULT AnnounceEnvironment(IUnknown* graphic) {
  com::Ref<IUnknown> environment;
  HRESULT hr = PixGetElementEnvironment(graphic, graphic, IID_IVexEnvironment, environment.put_void());
  // Both a failed call and a missing environment are answered as E_FAIL; the engine's own code is
  // not passed on.
  if (FAILED(hr) || !environment) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = EngNotifyModify(environment.get(), IID_IUnknown))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

// The enumeration's length and its first graphic (the enumeration is left at its end).
HRESULT Survey(IEnumUnknown* graphics, ULONG* count, com::Ref<IUnknown>& first) {
  *count = 0;
  HRESULT hr = graphics->Reset();
  for (;;) {
    com::Ref<IUnknown> item;
    if (FAILED(hr = graphics->Next(1, item.put(), nullptr))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // A success other than S_OK, normally S_FALSE, is how an enumerator says that it has run out.
    if (hr != S_OK) return S_OK;
    if (!first) first = item;
    ++*count;
  }
}

// Only the first count slots hold references, so only those are released; the array must come from
// new[].
void ReleaseCopies(IUnknown** copies, ULONG count) {
  for (ULONG i = 0; i < count; ++i) GraphicArrayEnumRelease(&copies[i]);
  delete[] copies;
}

// Walks the sources in order and keeps their copies: the select set cleared before the
// first, each copy mapped to its source.
HRESULT KeepCopies(IEnumUnknown* graphics, IVexObjectCopier* copier, IVexSelectSet* selection, GraphicCopyMap* map,
                   IUnknown** kept, ULONG* keptCount) {
  HRESULT hr = graphics->Reset();
  for (;;) {
    com::Ref<IUnknown> source;
    if (FAILED(hr = graphics->Next(1, source.put(), nullptr))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (hr != S_OK) return S_OK;
    com::Ref<IUnknown> copy;
    if (FAILED(hr = copier->GetCopy(source.get(), copy.put(), nullptr))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // A source without a copy leaves no gap: of three sources whose second has none, the copies of
    // the first and third fill slots 0 and 1, and the count is 2.
    if (!copy) continue;
    // Clearing waits for the first copy, so the user's selection survives when there is nothing to
    // put in its place.
    if (*keptCount == 0 && FAILED(hr = selection->Clear())) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // The copy's reference passes to the array and is counted before the map is touched; if SetAt
    // fails, the caller still releases it.
    kept[(*keptCount)++] = copy.detach();
    if (map && FAILED(hr = map->SetAt(kept[*keptCount - 1], source.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
}

// Moves the copies by one translation, all of them before the solver runs: the
// relationships among them keep holding and none is bent by moving another.
HRESULT MoveTogether(IUnknown** copies, ULONG count, double dx, double dy) {
  // Without an offset the copies stay on their sources, and neither an announcement nor a solver
  // run is needed.
  if (count == 0 || (dx == 0.0 && dy == 0.0)) return S_OK;
  tagGTransform3d shift = NumMatrix3dFrom2d(Translation(dx, dy));
  for (ULONG i = 0; i < count; ++i) {
    HRESULT hr = Mark(copies[i], IID_IVexTransformable);
    if (FAILED(hr)) return hr;
    com::Ref<IVexTransformable> transformable = COM_QUERY_AS(IVexTransformable, copies[i], &hr);
    if (FAILED(hr) || FAILED(hr = transformable->Transform(&shift, 0))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  return Recompute();
}

// DuplicateGraphics once its array for the copies (kept) is there.
HRESULT CopyAndSelect(IEnumUnknown* graphics, IUnknown* first, const VARIANT& dx, const VARIANT& dy,
                      GraphicCopyMap* map, IUnknown** kept, ULONG* keptCount) {
  // The order matters: copies are registered first, then collected, then moved, and selected last,
  // when they are in their final place.
  com::Ref<IVexObjectCopier> copier;
  HRESULT hr = CopierFor(first, copier);
  if (FAILED(hr)) return hr;
  // Survey left the enumeration at its end, so without this the engine would find no graphics to
  // copy.
  graphics->Reset();
  if (FAILED(hr = EngDuplicateObjects(graphics, copier.get(), 0))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (!MadeCopies(copier.get())) return S_OK;
  if (FAILED(hr = RegisterNewObjects(copier.get()))) return hr;
  com::Ref<IVexApplicationService> application;
  if (FAILED(hr = ApplicationService(application))) return hr;
  com::Ref<IVexSelectSet> selection;
  if (FAILED(hr = application->GetSelectSet(IID_IVexSelectSet, selection.put_void()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  double x = 0.0, y = 0.0;
  if (FAILED(hr = OffsetOf(dx, &x)) || FAILED(hr = OffsetOf(dy, &y))) return hr;
  if (FAILED(hr = KeepCopies(graphics, copier.get(), selection.get(), map, kept, keptCount))) return hr;
  // Objects were copied, but none of them is the copy of a graphic in the enumeration; S_FALSE
  // tells this apart from the ordinary success.
  if (*keptCount == 0) return S_FALSE;
  if (FAILED(hr = MoveTogether(kept, *keptCount, x, y))) return hr;
  hr = selection->AddArray(static_cast<LONG>(*keptCount), kept);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// ---- Drawing order ----------------------------------------------------------------------

HRESULT OwnerOf(IUnknown* graphic, com::Ref<IVexGraphicContainer>& container) {
  // A missing container counts as a failure too, and either case is answered as E_FAIL.
  HRESULT hr = EngGetObjectOwner(graphic, 2, IID_IVexGraphicContainer, container.put_void());
  return FAILED(hr) || !container ? HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__) : S_OK;
}

// The container is announced before its order changes, and the graphic is marked afterwards, ahead
// of the recompute. A null reference is what MoveToEnd passes to go to the very front or back;
// otherwise the graphic moves relative to the reference.
HRESULT MoveInOrder(IVexGraphicContainer* container, LONG front, IUnknown* graphic, IUnknown* reference) {
  HRESULT hr = EngNotifyModifyContainer(container);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = container->MoveInDrawingOrder(front, graphic, reference))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = Mark(graphic, IID_IVexTransformable))) return hr;
  return Recompute();
}

HRESULT MoveToEnd(IUnknown* graphic, LONG front) {
  com::Ref<IVexGraphicContainer> container;
  HRESULT hr = OwnerOf(graphic, container);
  return FAILED(hr) ? hr : MoveInOrder(container.get(), front, graphic, nullptr);
}

// Ranges that overlap or lie apart by less than the tolerance, in x, y and z.
bool Overlap(const tagGBox& a, const tagGBox& b) {
  // The tolerance widens each comparison. If a ends at x = 1 and b begins half a tolerance further
  // on, they still overlap in x; y and z must pass as well.
  double t = NumZeroTolerance();
  return a.high.x + t >= b.low.x && b.high.x + t >= a.low.x && a.high.y + t >= b.low.y && b.high.y + t >= a.low.y &&
         a.high.z + t >= b.low.z && b.high.z + t >= a.low.z;
}

// The member nearest to graphic in the drawing order whose range overlaps graphic's: the
// first in front of it, or the last behind it. None: neighbour stays empty.
HRESULT OverlappingNeighbour(IVexGraphicContainer* container, IUnknown* graphic, bool inFront,
                             com::Ref<IUnknown>& neighbour) {
  // COM promises a stable pointer only for IUnknown, so the graphic's identity is fetched once and
  // compared with the members by address.
  com::Ref<IUnknown> self = COM_QUERY_AS(IUnknown, graphic);
  tagGBox own;
  HRESULT hr = RangeOf(graphic, own);
  if (FAILED(hr)) return hr;
  com::Ref<IEnumUnknown> members;
  if (FAILED(hr = container->EnumMembers(members.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  bool passed = false;
  for (;;) {
    com::Ref<IUnknown> member;
    if (FAILED(hr = members->Next(1, member.put(), nullptr))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    // Looking behind, the walk stops at the graphic itself. In the order A, B, G, C with all
    // ranges overlapping, G's neighbour behind is B, and C is not examined.
    if (hr != S_OK || (member.get() == self.get() && !inFront)) return S_OK;
    if (member.get() == self.get()) passed = true;
    // Looking in front, members before the graphic are skipped without asking for their range. The
    // graphic itself is skipped too, as it would overlap its own range.
    if (member.get() == self.get() || (inFront && !passed)) continue;
    tagGBox range;
    if (FAILED(hr = RangeOf(member.get(), range))) return hr;
    if (!Overlap(own, range)) continue;
    // Looking behind, each later match replaces the one before, so the last one found is the
    // nearest; looking in front, the first match is already the nearest and ends the walk.
    neighbour = member;
    if (inFront) return S_OK;
  }
}

HRESULT MovePastNeighbour(IUnknown* graphic, bool forward) {
  com::Ref<IVexGraphicContainer> container;
  HRESULT hr = OwnerOf(graphic, container);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> neighbour;
  if (FAILED(hr = OverlappingNeighbour(container.get(), graphic, forward, neighbour))) return hr;
  // With nothing overlapping on that side, a move would change nothing visible among overlapping
  // graphics, so the order is left alone and the call succeeds.
  if (!neighbour) return S_OK;
  return MoveInOrder(container.get(), forward ? 1 : 0, graphic, neighbour.get());
}

}  // namespace

// ---- Transforms -----------------------------------------------------------------------------

HRESULT ShowGraphic(IUnknown* graphic, VARIANT_BOOL show) {
  HRESULT hr = Mark(graphic, IID_IVexDisplayFlags);
  if (FAILED(hr)) return hr;
  com::Ref<IVexDisplayFlags> display = COM_QUERY_AS(IVexDisplayFlags, graphic, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The flag says hidden, so the argument is turned round: VARIANT_FALSE sets it to 1, and any
  // other value clears it.
  if (FAILED(hr = display->SetDisplayFlags(kVexDisplayHidden, show == VARIANT_FALSE ? 1 : 0)))
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return Recompute();
}

HRESULT MoveGraphic(IUnknown* graphic, double x1, double y1, double x2, double y2) {
  HRESULT hr = Mark(graphic, IID_IVexTransformable);
  if (FAILED(hr)) return hr;
  // Only the difference of the two points counts: from (1, 1) to (4, 3) the graphic moves by (3,
  // 2), wherever it lies.
  tagGMatrix2d shift = Translation(x2 - x1, y2 - y1);
  if (FAILED(hr = RelTransformElement(graphic, &shift))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return Recompute();
}

HRESULT ScaleGraphic(IUnknown* graphic, double factor) {
  HRESULT hr = Mark(graphic, IID_IVexTransformable);
  if (FAILED(hr)) return hr;
  tagGBox range;
  if (FAILED(hr = RangeOf(graphic, range))) return hr;
  // The centre of the range is the fixed point. A range from (0, 0) to (4, 2) has its centre at
  // (2, 1), so factor 2 stretches it to (-2, -1) and (6, 3).
  tagGTransform3d scaling = NumMatrix3dFrom2d(NumMatrix2dScalingAbout(factor, CentreOf(range)));
  return Transformed(graphic, scaling, Path::ScalesItself);
}

HRESULT RotateGraphic(IUnknown* graphic, double angle, double x, double y) {
  HRESULT hr = Mark(graphic, IID_IVexTransformable);
  if (FAILED(hr)) return hr;
  // The point (x, y) need not lie on the graphic; a graphic away from it is carried round it as
  // well as turned.
  tagGTransform3d rotation = NumMatrix3dFrom2d(About(NumMatrix2dRotation(angle), {x, y}));
  return Transformed(graphic, rotation, Path::Related);
}

HRESULT TransformGraphic(IUnknown* graphic, const tagGTransform3d* transform) {
  if (!transform) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  HRESULT hr = Mark(graphic, IID_IVexTransformable);
  return FAILED(hr) ? hr : Transformed(graphic, *transform, Path::Related);
}

// Applies one transform to several graphics and recomputes once after the last, so the solver does
// not act on a half-moved set. The first failure ends the walk before the recompute; an empty list
// leads straight to it.
HRESULT TransformGraphics(const std::vector<IUnknown*>& graphics, const tagGTransform3d* transform) {
  if (!transform) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  for (IUnknown* graphic : graphics) {
    HRESULT hr = Mark(graphic, IID_IVexTransformable);
    if (SUCCEEDED(hr)) hr = Apply(graphic, *transform, Path::Related);
    if (FAILED(hr)) return hr;
  }
  return Recompute();
}

HRESULT TransformGraphicByHolder(IUnknown* graphic, IUnknown* holder) {
  HRESULT hr = S_OK;
  com::Ref<IVexTransformHolder> held = COM_QUERY_AS(IVexTransformHolder, holder, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  tagGTransform3d transform = NumMatrix3dIdentity();
  // The holder's transform is read before the graphic is marked, so a holder that cannot give one
  // leaves the graphic unannounced.
  if (FAILED(hr = held->GetTransform(&transform))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = Mark(graphic, IID_IVexTransformable))) return hr;
  return Transformed(graphic, transform, Path::Plain);
}

HRESULT GetGraphicRange(IUnknown* graphic, double* xmin, double* ymin, double* xmax, double* ymax) {
  if (!xmin || !ymin || !xmax || !ymax) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  tagGBox range;
  // The four outputs are written only once the range is known; a failure leaves them as the caller
  // had them. The z extent is not passed on.
  HRESULT hr = RangeOf(graphic, range);
  if (FAILED(hr)) return hr;
  *xmin = range.low.x;
  *ymin = range.low.y;
  *xmax = range.high.x;
  *ymax = range.high.y;
  return S_OK;
}

// Mirrors the graphic, or a duplicate of it when copy converts to true, about the line through the
// two points. The result is whichever of the two was mirrored, with a reference for the caller;
// after a failure it is null.
HRESULT MirrorGraphic(IUnknown* graphic, double x1, double y1, double x2, double y2, const VARIANT& copy,
                      IDispatch** result) {
  if (!result) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  *result = nullptr;
  tagGPosition2d direction = NumVector2dMake(x2 - x1, y2 - y1);
  HRESULT hr = S_OK;
  com::Ref<IUnknown> target(graphic);
  // An omitted argument means no copy, so the graphic itself is mirrored.
  if (copy.vt != VT_ERROR) {
    VariantHold<> wanted;
    if (FAILED(hr = VariantChangeType(wanted.get(), &copy, 0, VT_BOOL))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (wanted->boolVal != VARIANT_FALSE) {
      com::Ref<IDispatch> duplicate;
      if (FAILED(hr = DuplicateGraphic(graphic, LeftOut(), LeftOut(), duplicate.put()))) return hr;
      if (!duplicate) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
      // From here on the duplicate stands in for the graphic, and the original is not transformed.
      target = duplicate.As<IUnknown>(IID_IUnknown);
    }
  }
  if (FAILED(hr = Mark(target.get(), IID_IVexTransformable))) return hr;
  tagGTransform3d mirror = NumMatrix3dFrom2d(NumMatrix2dMirror(direction, {x1, y1}));
  if (FAILED(hr = Transformed(target.get(), mirror, Path::Plain))) return hr;
  com::Ref<IDispatch> mirrored = target.As<IDispatch>(IID_IDispatch, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  *result = mirrored.detach();
  return S_OK;
}

// ---- Clipboard and select set ---------------------------------------------------------------

HRESULT CopyGraphicToClipboard(IUnknown* graphic, LONG mode) {
  if (!graphic) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IEnumUnknown> items;
  HRESULT hr =
      OwnerEnum::Create(IID_IEnumUnknown, graphic, nullptr, FetchOwnerOnce, nullptr, nullptr, nullptr, items.put());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexApplicationService> application;
  if (FAILED(hr = ApplicationService(application))) return hr;
  com::Ref<IVexDataTransfer> transfer;
  if (FAILED(hr = application->GetActiveDocument(IID_IVexDataTransfer, transfer.put_void()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The view goes along when one is open; the copy does not depend on it.
  com::Ref<IUnknown> view;
  application->GetActiveView(IID_IUnknown, view.put_void());
  if (FAILED(hr = transfer->CopyToClipboard(items.get(), view.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Mode 1 works as a cut: the graphic is deleted only after the copy has succeeded, so a failed
  // copy does not lose it.
  return mode == 1 ? DeleteGraphic(graphic) : hr;
}

HRESULT AddToActiveSelectSet(IUnknown* element) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = ApplicationService(application);
  if (FAILED(hr)) return hr;
  com::Ref<IVexSelectSet> selection;
  if (FAILED(hr = application->GetSelectSet(IID_IVexSelectSet, selection.put_void()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // The element joins what is already selected; unlike KeepCopies, this clears nothing.
  hr = selection->Add(element);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// ---- Duplicates -------------------------------------------------------------------------------

HRESULT DuplicateGraphic(IUnknown* graphic, const VARIANT& dx, const VARIANT& dy, IDispatch** copy) {
  if (!copy) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  *copy = nullptr;
  com::Ref<IVexObjectCopier> copier;
  HRESULT hr = CopierFor(graphic, copier);
  if (FAILED(hr)) return hr;
  com::Ref<IEnumUnknown> items;
  if (FAILED(hr = OneGraphic(graphic, items))) return hr;
  if (FAILED(hr = EngDuplicateObjects(items.get(), copier.get(), 0))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = AnnounceEnvironment(graphic))) return hr;
  if (!MadeCopies(copier.get())) return S_OK;
  if (FAILED(hr = RegisterNewObjects(copier.get()))) return hr;
  com::Ref<IUnknown> made;
  if (FAILED(hr = copier->GetCopy(graphic, made.put(), nullptr))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (!made) return S_OK;
  double x = 0.0, y = 0.0;
  if (FAILED(hr = OffsetOf(dx, &x)) || FAILED(hr = OffsetOf(dy, &y))) return hr;
  // The dispatch interface is held locally and handed out only after the move, so a failure on the
  // way leaves *copy null.
  com::Ref<IDispatch> result = made.As<IDispatch>(IID_IDispatch, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if ((x != 0.0 || y != 0.0) && FAILED(hr = MoveGraphic(made.get(), 0.0, 0.0, x, y))) return hr;
  *copy = result.detach();
  return S_OK;
}

HRESULT DuplicateGraphics(IEnumUnknown* graphics, const VARIANT& dx, const VARIANT& dy, GraphicCopyMap* map) {
  if (!graphics) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  ULONG total = 0;
  com::Ref<IUnknown> first;
  HRESULT hr = Survey(graphics, &total, first);
  // An empty enumeration is a success with nothing to do, and it also spares CopierFor a null
  // first graphic.
  if (FAILED(hr) || total == 0) return hr;
  // Allocated before anything is copied: when memory runs out no copy is left behind.
  IUnknown** kept = new (std::nothrow) IUnknown*[total]();
  if (!kept) return HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
  ULONG keptCount = 0;
  hr = CopyAndSelect(graphics, first.get(), dx, dy, map, kept, &keptCount);
  // Runs after success and failure alike. KeepCopies counts each reference as it is stored, so the
  // count is right even when the work stopped halfway.
  ReleaseCopies(kept, keptCount);
  return hr;
}

// Empties the map; a null map is accepted, and the answer is S_OK either way.
HRESULT FreeCopyMap(GraphicCopyMap* map) {
  if (map) map->RemoveAll();
  return S_OK;
}

// Makes count copies of one graphic and places each by its own entry in the arrays. Any of dx, dy
// and angle may be null, which means no shift or turn of that sort; those given need at least
// count entries. A count of 0 makes nothing.
HRESULT CopyGraphicRepeatedly(IUnknown* graphic, LONG count, const double* dx, const double* dy,
                              const double* angle) {
  com::Ref<IVexObjectCopier> copier;
  HRESULT hr = CopierFor(graphic, copier);
  if (FAILED(hr)) return hr;
  com::Ref<IEnumUnknown> items;
  if (FAILED(hr = OneGraphic(graphic, items))) return hr;
  if (count < 0) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IUnknown> series;
  for (LONG i = 0; i < count; ++i) {
    // The series object starts out empty and is handed back in on each round, which ties the
    // copies together until EngEndCopies closes the series on the last one.
    if (FAILED(hr = EngCopyObjects(items.get(), copier.get(), series.inout(), 0))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (i == count - 1 && FAILED(hr = EngEndCopies(series.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (FAILED(hr = RegisterNewObjects(copier.get()))) return hr;
    // With no arrays at all the copies stay where the engine put them.
    if (!dx && !dy && !angle) continue;
    com::Ref<IUnknown> copy;
    if (FAILED(hr = copier->GetCopy(graphic, copy.put(), nullptr))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
    if (!copy) return S_OK;
    tagGMatrix2d placement = Translation(dx ? dx[i] : 0.0, dy ? dy[i] : 0.0);
    if (angle) {
      tagGBox range;
      if (FAILED(hr = RangeOf(copy.get(), range))) return hr;
      // The turn comes first and is about the copy's own centre, so it does not disturb the shift:
      // a copy centred at (2, 1) with dx 3 and dy 0 ends centred at (5, 1) for a half turn as for
      // none.
      placement = NumMatrix2dMultiply(About(NumMatrix2dRotation(angle[i]), CentreOf(range)), placement);
    }
    tagGTransform3d transform = NumMatrix3dFrom2d(placement);
    // TransformGraphic marks the copy and recomputes, so the solver runs once for each placed
    // copy.
    if (FAILED(hr = TransformGraphic(copy.get(), &transform))) return hr;
  }
  return S_OK;
}

// ---- Drawing order ------------------------------------------------------------------------------

HRESULT BringGraphicToFront(IUnknown* graphic) { return MoveToEnd(graphic, 1); }
// The flag handed down is 1 towards the front and 0 towards the back, the same meaning
// MovePastNeighbour gives it.
HRESULT SendGraphicToBack(IUnknown* graphic) { return MoveToEnd(graphic, 0); }
HRESULT BringGraphicForward(IUnknown* graphic) { return MovePastNeighbour(graphic, true); }
HRESULT SendGraphicBackward(IUnknown* graphic) { return MovePastNeighbour(graphic, false); }

// ---- Callbacks of the one-graphic enumerator ---------------------------------------------------

int GraphicArrayEnumFetch(IUnknown** out, IUnknown** array, ULONG count, ULONG* cursor) {
  if (*cursor >= count) return 1;
  if (out) {
    *out = array[*cursor];
    // The caller receives a reference of its own; an empty slot is delivered as null.
    if (*out) (*out)->AddRef();
  }
  ++*cursor;
  return 0;
}

HRESULT GraphicArrayEnumCopy(IUnknown** destination, IUnknown** source) {
  *destination = *source;
  // Source and destination each hold a reference afterwards, so either can be released without the
  // other.
  if (*destination) (*destination)->AddRef();
  return S_OK;
}

void GraphicArrayEnumRelease(IUnknown** item) {
  // Tolerates an empty slot, and clears the slot afterwards so that a second call on it does
  // nothing.
  if (*item) (*item)->Release();
  *item = nullptr;
}

/*
 * Presents a group of member elements as one connected curve. Curve requests gather planar records
 * from the members in order, join them into one chain and hand that to the caller, while dropping
 * the string puts its members back into the owning list in its place. Memory is the main concern:
 * the gathered records belong to this code until the chain is built, and the finished chain
 * belongs to the caller.
 */
#include "drawcore/elements/complex_string.h"

#include <vector>

#include "com/ref.h"
#include "drawcore/document.h"
#include "drawcore/elements/class_ids.h"
#include "planar/chains.h"
#include "planar/memory.h"
#include "geometry_records.h"
#include "out_values.h"

namespace drawcore {

const CLSID& ComplexString::ClassId() const { return CLSID_ComplexString; }

void* ComplexString::KindInterface(REFIID iid) {
  if (iid == IID_IVexComplexStringGeometry) return static_cast<IVexComplexStringGeometry*>(this);
  if (iid == IID_IVexDropComplexString) return static_cast<IVexDropComplexString*>(this);
  if (iid == IID_IVexComplexString2d || iid == IID_IVexCompositeCurve2d)
    return static_cast<IVexComplexString2d*>(this);
  if (iid == IID_IVexGeometry2d) return static_cast<IVexGeometry2d*>(this);
  // This refusal has to stand before the fallback to Group::KindInterface, which is asked about
  // whatever is not settled here.
  if (iid == IID_IVexGroup) return nullptr;  // a string, not a group
  return Group::KindInterface(iid);
}

HRESULT ComplexString::Drop() {
  if (IsFree()) return E_UNEXPECTED;
  Document* document = OwnerDocument();
  MemberList& list = *Owner();
  size_t at = static_cast<size_t>(list.IndexOf(this));
  // The references are taken before anything moves, since removing members changes the list being
  // walked, and they hold each piece while it is between owners.
  std::vector<com::Ref<Element>> pieces;
  for (Element* member : Members().Members()) pieces.emplace_back(member);
  for (size_t i = 0; i < pieces.size(); ++i) {
    HRESULT hr = document->RemoveMember(pieces[i].get());
    // Using at + i keeps the order: for a string at index 5, three pieces are added at 5, 6 and 7.
    // The emptied string is removed last.
    if (SUCCEEDED(hr)) hr = document->AddMember(list, pieces[i].get(), at + i);
    if (FAILED(hr)) return hr;
  }
  return document->RemoveMember(this);
}

HRESULT ComplexString::GetCurveKind(LONG* kind) { return GiveValue(KindCode(), kind); }

HRESULT ComplexString::GetRange2d(double* x0, double* y0, double* x1, double* y1) {
  return Element::GetRange2d(x0, y0, x1, y1);
}

HRESULT ComplexString::GetCurve(void* record) {
  if (!record) return E_POINTER;
  std::vector<G2dCurveRef> curves;  // planar memory, one record per member curve
  auto freeCurves = [&curves] {
    for (G2dCurveRef& curve : curves) G2dCurveRefFree(&curve, nullptr);
  };
  for (Element* member : Members().Members()) {
    com::Ref<IVexLineString2d> string = COM_QUERY_AS(IVexLineString2d, member->Identity());
    G2dPolyline* polyline = nullptr;
    if (string && SUCCEEDED(string->GetCurve(&polyline)) && polyline) {
      // The polyline now belongs to curves and is released by freeCurves with the rest.
      curves.push_back({reinterpret_cast<tagGCurve2d*>(polyline), G2D_KIND_POLYLINE});
      continue;
    }
    com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, member->Identity());
    ULONG count = 0;
    G2dCurveRef* memberCurves = nullptr;
    HRESULT hr = geometry ? geometry->GetCurves(4, 0, &count, &memberCurves) : E_NOINTERFACE;
    if (FAILED(hr)) {
      freeCurves();
      return hr;
    }
    curves.insert(curves.end(), memberCurves, memberCurves + count);
    // Frees just the array; the records its entries point to were taken over by curves in the line
    // before.
    G2dFree(memberCurves);
  }
  G2dCurveList list{curves.data(), static_cast<int>(curves.size()), static_cast<int>(curves.size())};
  int status = 0;
  G2dChainFromComposite(&list, static_cast<G2dCurveList*>(record), &status);
  // The inputs are released whether or not the chain could be built, so this must follow the call
  // that reads them.
  freeCurves();
  return status == 0 ? S_OK : status == 3 ? E_OUTOFMEMORY : E_FAIL;
}

HRESULT ComplexString::GetCurves(LONG, LONG, ULONG* count, G2dCurveRef** curves) {
  if (!count || !curves) return E_POINTER;
  *count = 0;
  *curves = nullptr;
  G2dCurveList list{};
  // The outputs are already cleared, so a failure leaves a zero count and a null pointer. On
  // success the chain's array passes to the caller unfreed.
  HRESULT hr = GetCurve(&list);
  if (FAILED(hr)) return hr;
  *count = static_cast<ULONG>(list.count);
  *curves = list.curves;
  return S_OK;
}

HRESULT ComplexString::GetGeometry(ULONG* count, void** records, LONG what, LONG flags) {
  return GeometryRecordsOf(this, count, records);
}

}  // namespace drawcore

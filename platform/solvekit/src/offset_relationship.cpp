/*
 * Lets the one number of an offset, its distance, be read and changed, either typed in or by
 * dragging a handle, and names the command that edits it. Both ways of changing it end in
 * SetDistance, so the same range check and the same SetValue serve them. The side is only read
 * here. No curve is rebuilt in these methods; the handle's place and the dragged distance are
 * worked out from the source's geometry.
 */
#include "offset_relationship.h"

#include <cmath>
#include <cstring>

#include "com/runtime.h"
#include "numerics/numerics.h"
#include "offset_copy.h"

namespace solvekit {
namespace {

VEX_IID(CLSID_ModifyAssociativeOffsetCommand, FB61FAF0-8B11-11D3-85A7-00A0C9D89725);
constexpr wchar_t kModifyOffsetProgramId[] = L"ModifyAssociativeOffset_Command";
constexpr LONG kModifyUsage = 0;
constexpr LONG kCommandByClass = 0;

// The copy belongs to whoever receives it, to be freed with CoTaskMemFree; null when the
// allocation fails.
LPOLESTR OffsetTaskText(const wchar_t* text) {
  const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
  if (copy) std::memcpy(copy, text, bytes);
  return copy;
}

}  // namespace

HRESULT OffsetRelationship::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IVexModifyTarget) *out = static_cast<IVexModifyTarget*>(this);
  else if (iid == IID_IVexCommandInfo) *out = static_cast<IVexCommandInfo*>(this);
  else if (iid == IID_IVexKeypoints) return Element::QueryInterface(iid, out);  // its handle
  else return Relationship::QueryInterface(iid, out);
  // Reached only for the two interfaces added here; the other branches have already returned the
  // base's answer.
  AddRef();
  return S_OK;
}

HRESULT OffsetRelationship::GetDistance(double* distance) {
  if (!distance) return E_POINTER;
  *distance = Value();
  return S_OK;
}

HRESULT OffsetRelationship::SetDistance(double distance) {
  // NaN would pass the comparison with zero, so the finite test has to be there too; zero itself
  // is allowed.
  if (!std::isfinite(distance) || distance < 0.0) return E_INVALIDARG;
  return SetValue(distance);
}

HRESULT OffsetRelationship::GetSide(int* side) {
  if (!side) return E_POINTER;
  *side = static_cast<int>(Spec().side);
  return S_OK;
}

HRESULT OffsetRelationship::GetCommand(LONG usage, LONG* kind, CLSID* clsid, LPOLESTR* library, LPOLESTR* macro,
                                       LPOLESTR* arguments) {
  if (kind) *kind = -1;
  if (clsid) *clsid = CLSID{};
  for (LPOLESTR* text : {library, macro, arguments})
    if (text) *text = nullptr;
  // The outputs are already cleared here, so a refused usage leaves -1, an empty class and null
  // texts.
  if (usage != kModifyUsage) return E_FAIL;
  if (kind) *kind = kCommandByClass;
  if (clsid) *clsid = CLSID_ModifyAssociativeOffsetCommand;
  if (macro) *macro = OffsetTaskText(kModifyOffsetProgramId);  // the command's program id, for those who show it
  return S_OK;
}

bool OffsetRelationship::KeyPointAt(LONG index, drawcore::KeyPoint& point) const {
  tagGPosition2d at{};
  if (index != 0 || FAILED(OffsetHandlePoint(Spec(), &at))) return false;
  point = {at.x, at.y, 0.0, drawcore::kKeyPointOnCurve};
  return true;
}

HRESULT OffsetRelationship::SetKeyPoint(LONG index, double x, double y, double z) {
  if (index != 0) return E_INVALIDARG;
  double distance = 0.0;
  HRESULT hr = OffsetDistanceTo(Members()[0].element, {x, y}, &distance);
  if (FAILED(hr)) return hr;
  // A handle dropped almost on the source gives exactly 0.0 instead of a tiny leftover distance.
  return SetDistance(distance < NumZeroTolerance() ? 0.0 : distance);
}

}  // namespace solvekit

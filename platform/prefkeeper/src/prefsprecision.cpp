/*
 * Reads and writes the drafting settings: grid, rotation, step, axis locks, stored points and the
 * flags for showing and installing the drafting machine. Methods other than GetGrid first ask
 * Injected for a failure under their own name, and only then check arguments and touch the store.
 * Numbers go through NumberPref and flags or whole numbers through IntPref. Points and locks are
 * each made of two stored values, so their helpers check both parts before they change or hand out
 * either.
 */
#include <cmath>
#include <numbers>

#include "drawcore/eng.h"
#include "intpref.h"
#include "numberpref.h"
#include "prefaccess.h"
#include "prefkeeper/prefschange.h"

using prefkeeper::IntPref;
using prefkeeper::NumberPref;

namespace {

// A failure injected for the operation (tests of callers that meet a refusing store).
HRESULT Injected(const char* operation) {
  // The operation is the bare method name, so SetStepValue is looked up as
  // "KalPrefsPrecision::SetStepValue". A name misspelt in a method would miss the failure meant
  // for it.
  return drawcore::InjectedEngineFailure((std::string("KalPrefsPrecision::") + operation).c_str());
}

HRESULT ReadNumber(const char* operation, const NumberPref& pref, double* value) {
  // Comes before the pointer check, so an injected failure is returned even when value is null.
  if (HRESULT hr = Injected(operation); FAILED(hr)) return hr;
  if (!value) return E_POINTER;
  *value = pref.Read();
  return S_OK;
}

HRESULT WriteNumber(const char* operation, const NumberPref& pref, double value) {
  if (HRESULT hr = Injected(operation); FAILED(hr)) return hr;
  return pref.Write(value);
}

// A point has no value of its own in the store; x and y name two separate numbers that are put
// together here.
HRESULT ReadPoint(const char* operation, const wchar_t* x, const wchar_t* y, tagGPosition2d* point) {
  if (HRESULT hr = Injected(operation); FAILED(hr)) return hr;
  if (!point) return E_POINTER;
  *point = {NumberPref::Coordinate(x).Read(), NumberPref::Coordinate(y).Read()};
  return S_OK;
}

HRESULT WritePoint(const char* operation, const wchar_t* x, const wchar_t* y, const tagGPosition2d& point) {
  if (HRESULT hr = Injected(operation); FAILED(hr)) return hr;
  // Both coordinates are tested before the first write. Otherwise a point with a good x and a bad
  // y would leave the new x stored beside the old y.
  if (!NumberPref::Coordinate(x).InRange(point.x) || !NumberPref::Coordinate(y).InRange(point.y)) return E_INVALIDARG;
  HRESULT hr = NumberPref::Coordinate(x).Write(point.x);
  return FAILED(hr) ? hr : NumberPref::Coordinate(y).Write(point.y);
}

HRESULT ReadLock(const char* operation, const NumberPref& pref, const IntPref& flag, double* distance, int* locked) {
  if (HRESULT hr = Injected(operation); FAILED(hr)) return hr;
  // Both pointers are required, even from a caller that wants just the distance or just the lock,
  // and neither is written if one is null.
  if (!distance || !locked) return E_POINTER;
  *distance = pref.Read();
  *locked = static_cast<int>(flag.Read());
  return S_OK;
}

// Writes the distance first and the flag only if that succeeded. A distance out of range is
// refused before either is written, so the old pair stays, even if the caller only meant to
// release the lock.
HRESULT WriteLock(const char* operation, const NumberPref& pref, const IntPref& flag, double distance, int locked) {
  if (HRESULT hr = Injected(operation); FAILED(hr)) return hr;
  if (!pref.InRange(distance)) return E_INVALIDARG;
  HRESULT hr = pref.Write(distance);
  return FAILED(hr) ? hr : prefkeeper::WriteFlag(flag, locked);
}

}  // namespace

// Two flags must both be on for the result to be 1. With the user's flag at 1 and the start flag
// at 0 the answer is 0, so SetShowState(1) alone does not make this return 1.
HRESULT KalPrefsPrecision::GetShowState(int* shown) const {
  if (HRESULT hr = Injected("GetShowState"); FAILED(hr)) return hr;
  if (!shown) return E_POINTER;
  *shown = IntPref::DraftingMachineShown().Read() != 0 && IntPref::DraftingMachineStarted().Read() != 0;
  return S_OK;
}
// Counts as a request by the user and leaves the start flag as it is.
HRESULT KalPrefsPrecision::SetShowState(int shown) { return SetShowState(RequestorUser, shown); }
// Each requestor has its own flag, so one can hide the machine without losing what the other asked
// for. An unknown requestor writes nothing.
HRESULT KalPrefsPrecision::SetShowState(RequestorToShow requestor, int shown) {
  if (HRESULT hr = Injected("SetShowState"); FAILED(hr)) return hr;
  if (requestor == RequestorUser) return prefkeeper::WriteFlag(IntPref::DraftingMachineShown(), shown);
  if (requestor == RequestorStart) return prefkeeper::WriteFlag(IntPref::DraftingMachineStarted(), shown);
  return E_INVALIDARG;
}
// The spacing is stored as a whole number of millionths, so a stored 250000 comes back as 0.25.
// Both pointers are required.
HRESULT KalPrefsPrecision::GetGrid(int* on, double* spacing) const {
  if (!on || !spacing) return E_POINTER;
  *on = IntPref::GridOn().Read() != 0;
  *spacing = IntPref::GridSpacing().Read() * 1e-6;
  return S_OK;
}

HRESULT KalPrefsPrecision::GetInstallFlag(int* installed) const {
  if (HRESULT hr = Injected("GetInstallFlag"); FAILED(hr)) return hr;
  return prefkeeper::ReadInt(IntPref::DraftingMachineInstalled(), installed);
}
HRESULT KalPrefsPrecision::SetInstallFlag(int installed) {
  if (HRESULT hr = Injected("SetInstallFlag"); FAILED(hr)) return hr;
  return prefkeeper::WriteFlag(IntPref::DraftingMachineInstalled(), installed);
}
HRESULT KalPrefsPrecision::GetRotation(double* radians) const {
  return ReadNumber("GetRotation", NumberPref::Rotation(), radians);
}
HRESULT KalPrefsPrecision::SetRotation(double radians) {
  return WriteNumber("SetRotation", NumberPref::Rotation(), radians);
}
HRESULT KalPrefsPrecision::GetStepValue(double* step) const {
  return ReadNumber("GetStepValue", NumberPref::Step(), step);
}
HRESULT KalPrefsPrecision::SetStepValue(double step) { return WriteNumber("SetStepValue", NumberPref::Step(), step); }
HRESULT KalPrefsPrecision::GetXLockValue(double* distance, int* locked) const {
  return ReadLock("GetXLockValue", NumberPref::XLock(), IntPref::DraftingMachineXLocked(), distance, locked);
}
HRESULT KalPrefsPrecision::SetXLockValue(double distance, int locked) {
  return WriteLock("SetXLockValue", NumberPref::XLock(), IntPref::DraftingMachineXLocked(), distance, locked);
}
HRESULT KalPrefsPrecision::GetYLockValue(double* distance, int* locked) const {
  return ReadLock("GetYLockValue", NumberPref::YLock(), IntPref::DraftingMachineYLocked(), distance, locked);
}
HRESULT KalPrefsPrecision::SetYLockValue(double distance, int locked) {
  return WriteLock("SetYLockValue", NumberPref::YLock(), IntPref::DraftingMachineYLocked(), distance, locked);
}
HRESULT KalPrefsPrecision::GetOriginPoint(tagGPosition2d* origin) const {
  return ReadPoint("GetOriginPoint", L"OriginX", L"OriginY", origin);
}
HRESULT KalPrefsPrecision::SetOriginPoint(const tagGPosition2d& origin) {
  return WritePoint("SetOriginPoint", L"OriginX", L"OriginY", origin);
}
HRESULT KalPrefsPrecision::GetTargetPoint(tagGPosition2d* target) const {
  return ReadPoint("GetTargetPoint", L"TargetX", L"TargetY", target);
}
HRESULT KalPrefsPrecision::SetTargetPoint(const tagGPosition2d& target) {
  return WritePoint("SetTargetPoint", L"TargetX", L"TargetY", target);
}
HRESULT KalPrefsPrecision::GetEvaluatedPoint(tagGPosition2d* point) const {
  return ReadPoint("GetEvaluatedPoint", L"EvaluatedX", L"EvaluatedY", point);
}
HRESULT KalPrefsPrecision::SetEvaluatedPoint(const tagGPosition2d& point) {
  return WritePoint("SetEvaluatedPoint", L"EvaluatedX", L"EvaluatedY", point);
}

// Everything is derived from the stored rotation at the time of the call. Sine and cosine use the
// angle as stored, and only the orientation needs it reduced to one turn.
HRESULT KalPrefsPrecision::GetAngleInfo(double* angle, double* sine, double* cosine,
                                        X_orient_types* orientation) const {
  if (HRESULT hr = Injected("GetAngleInfo"); FAILED(hr)) return hr;
  if (!angle || !sine || !cosine || !orientation) return E_POINTER;
  *angle = NumberPref::Rotation().Read();
  *sine = std::sin(*angle);
  *cosine = std::cos(*angle);
  // The side the X axis points to: the quarter of the turn its direction falls in.
  const double turn = std::remainder(*angle, 2 * std::numbers::pi);
  // turn lies between -pi and pi, so quarter runs from -2 to 2; adding 4 before the modulo keeps
  // the index from going negative. A rotation of 3*pi/2 gives a turn of -pi/2, a quarter of -1 and
  // the index 3. Half turns of either sign, 2 and -2, both give 2. The index is cast straight to
  // X_orient_types, so that enum's values must follow the quarters 0 to 3.
  const double quarter = std::round(turn / (std::numbers::pi / 2));
  *orientation = static_cast<X_orient_types>((static_cast<int>(quarter) + 4) % 4);
  return S_OK;
}

HRESULT KalPrefsPrecision::GetInitializeOriginAtCommandStart(int* initialize) const {
  if (HRESULT hr = Injected("GetInitializeOriginAtCommandStart"); FAILED(hr)) return hr;
  return prefkeeper::ReadInt(IntPref::InitializeOriginAtCommandStart(), initialize);
}

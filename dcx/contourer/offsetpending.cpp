// TEMPORARY: stand-ins for definitions other branches are adding; removed at their merge.
#include "offsetpending.h"
namespace {
// KalPrefsOffset has no fields, so its instances share these values: what one sets, another reads,
// for as long as the process runs. Chain starts on and both distances start at 0.001; the setters
// store what they are given without a range check.
int g_chain = 1;
double g_step = 0.001, g_distance = 0.001;
}
HRESULT KalPrefsOffset::GetChainSetting(int* on) const { *on = g_chain; return S_OK; }
HRESULT KalPrefsOffset::SetChainSetting(int on) { g_chain = on; return S_OK; }
HRESULT KalPrefsOffset::GetStepDistance(double* step) const { *step = g_step; return S_OK; }
HRESULT KalPrefsOffset::SetStepDistance(double step) { g_step = step; return S_OK; }
HRESULT KalPrefsOffset::SetFromPrevious(int) { return S_OK; }
HRESULT KalPrefsOffset::GetDistance(double* d) const { *d = g_distance; return S_OK; }
HRESULT KalPrefsOffset::SetDistance(double d) { g_distance = d; return S_OK; }
HRESULT RelAddOffset(IUnknown*, IUnknown*, const double*, const LONG*, IUnknown*, IUnknown**, LONG) { return E_NOTIMPL; }

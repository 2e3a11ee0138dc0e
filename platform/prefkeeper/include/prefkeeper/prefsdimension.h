// The dimension placement defaults the dimension commands read when they start and write
// back when they sleep: driving, jog, half/full, axis, display type, the tolerance texts,
// the prefix, suffix, superfix and subfix (current values and four remembered entries
// each), the axis element and the parameter sheet's last page. Stateless: every call
// reads or writes the registry (set "Dimension", prefkeeper/preferences.h).
//
// Numbers: a getter answers the default when nothing valid is stored; a setter refuses a
// value out of range with E_INVALIDARG. Texts are UTF-8: a getter gives a copy made with
// CoTaskMemAlloc that the caller frees with CoTaskMemFree, or S_FALSE and null when the
// text was never stored (the caller keeps what it had); a null text is written as "".
// Remembered entries are numbered 1 to 4; any other index gives E_INVALIDARG.
//
// Use:
//   KalPrefsDimension prefs;
//   char* prefix = nullptr;
//   if (prefs.GetPrefix(&prefix) == S_OK) { use(prefix); CoTaskMemFree(prefix); }
#pragma once

#include <cstddef>

#include "com/unknown.h"
#include "win/types.h"

class KalPrefsDimension {
 public:
  HRESULT GetDriving(int* on) const;  // default 1; setters store any nonzero value as 1
  HRESULT SetDriving(int on);
  HRESULT GetJog(int* on) const;  // default 0
  HRESULT SetJog(int on);
  HRESULT GetHalfFull(int* on) const;  // default 0
  HRESULT SetHalfFull(int on);
  HRESULT GetAxis(int* axis) const;  // 1 along the points, 2 horizontal/vertical, 3 the axis element; default 1
  HRESULT SetAxis(int axis);
  HRESULT GetDisplayType(int* type) const;  // 1..7, default 1
  HRESULT SetDisplayType(int type);
  HRESULT GetParameterPropertyPage(int* page) const;  // default 0
  HRESULT SetParameterPropertyPage(int page);

  HRESULT GetUpperTolerance(char** text) const;
  HRESULT SetUpperTolerance(const char* text);
  HRESULT GetLowerTolerance(char** text) const;
  HRESULT SetLowerTolerance(const char* text);
  HRESULT GetToleranceClass(char** text) const;
  HRESULT SetToleranceClass(const char* text);

  // The current texts, and with an index the remembered entries 1..4.
  HRESULT GetPrefix(char** text) const;
  HRESULT SetPrefix(const char* text);
  HRESULT GetPrefix(char** text, int index) const;
  HRESULT SetPrefix(const char* text, int index);
  HRESULT GetSuffix(char** text) const;
  HRESULT SetSuffix(const char* text);
  HRESULT GetSuffix(char** text, int index) const;
  HRESULT SetSuffix(const char* text, int index);
  HRESULT GetSuperfix(char** text) const;
  HRESULT SetSuperfix(const char* text);
  HRESULT GetSuperfix(char** text, int index) const;
  HRESULT SetSuperfix(const char* text, int index);
  HRESULT GetSubfix(char** text) const;
  HRESULT SetSubfix(const char* text);
  HRESULT GetSubfix(char** text, int index) const;
  HRESULT SetSubfix(const char* text, int index);

  // The axis element, kept by its id in the active document: *element (one reference for
  // the caller) is that element, or null with S_FALSE when none is stored, there is no
  // active document or the element was deleted. SetAxisElement(null) forgets it; an
  // element in no document gives E_INVALIDARG and changes nothing. Written while an undo
  // group of the active document is open, the axis element and the axis mode as they stood
  // join that group's step: undoing it gives both back.
  HRESULT GetAxisElement(IUnknown** element) const;
  HRESULT SetAxisElement(IUnknown* element);
};

namespace prefkeeper {

// Whether new dimensions start from the last one placed: "DisableGroupCreation" under
// the application's "DimensionBehavior" set. *disabled is 1 when a nonzero value is
// stored, else 0 (no key, no value). The dimension commands read it once per process.
HRESULT ReadDisableGroupCreation(int* disabled);

// "Software\Norvel\Applications\<programId>\PrefSets\DimensionBehavior" into path (size
// bytes with the null). A program id that does not fit (or a null argument) leaves path
// empty and gives HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) (E_POINTER for nulls):
// the path is never cut short, so a long name can not make it name another key.
HRESULT FormatDimensionBehaviorPath(const char* programId, char* path, size_t size);

}  // namespace prefkeeper

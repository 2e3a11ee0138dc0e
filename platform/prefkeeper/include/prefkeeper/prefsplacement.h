// Preferences of placing attached files and symbols. Stateless: every call reads or writes
// the registry. Preference names for `pref`: "ReferenceFiles" followed by the value's name
// (LocationScale, SelectedScaleIndex, ScaleSelected, ScaleX, ScaleY, Units, CustomScaleX,
// CustomScaleY, Link, CoincidentLocation) and "Symbol" followed by it (Rotation,
// ScaleFactor, LockScale, StyleSetting, InsertionType).
#pragma once

#include "win/types.h"

// How reference files (and frames made from files) are placed. Every getter: E_POINTER for a
// null out pointer.
class KalPrefsReferenceFiles {
 public:
  HRESULT GetLocationScale(int* mode) const;       // 1..3, default 1
  HRESULT SetLocationScale(int mode);              // E_INVALIDARG outside 1..3
  HRESULT GetSelectedScaleIndex(int* index) const; // default 0
  HRESULT SetSelectedScaleIndex(int index);        // E_INVALIDARG when negative
  // The chosen scale's text into a buffer of size characters (cut to fit, terminated).
  HRESULT GetScaleSelected(wchar_t* text, int size) const;
  HRESULT SetScaleSelected(const wchar_t* text);
  HRESULT GetScaleX(double* scale) const;          // default 1
  HRESULT SetScaleX(double scale);                 // E_INVALIDARG unless finite and not negative
  HRESULT GetScaleY(double* scale) const;
  HRESULT SetScaleY(double scale);
  HRESULT GetUnits(int* units) const;              // default 0
  HRESULT SetUnits(int units);
  HRESULT GetCustomScaleX(double* scale) const;    // default 1
  HRESULT SetCustomScaleX(double scale);           // E_INVALIDARG unless finite and positive
  HRESULT GetCustomScaleY(double* scale) const;
  HRESULT SetCustomScaleY(double scale);
  HRESULT GetLink(int* link) const;                // default 0
  HRESULT SetLink(int link);                       // any nonzero value is stored as 1
  // Whether what is made from a file stays where it was made (default off).
  HRESULT IsCoincidentLocationSet(int* on) const;
  HRESULT SetCoincidentLocation(int on);
};

// How symbols are placed: rotation (radians), scale factor, lock of the scale, the style
// setting and the insertion type of dropped symbols.
class KalPrefsSymbolUsr {
 public:
  HRESULT GetRotation(double* angle) const;        // default 0
  HRESULT SetRotation(double angle);               // E_INVALIDARG unless finite
  HRESULT GetScaleFactor(double* factor) const;    // default 1
  HRESULT SetScaleFactor(double factor);           // E_INVALIDARG unless finite and positive
  HRESULT GetLockScale(int* locked) const;         // default 0
  HRESULT SetLockScale(int locked);
  HRESULT GetStyleSetting(int* index) const;       // default 0
  HRESULT SetStyleSetting(int index);              // E_INVALIDARG when negative
  HRESULT GetInsertionType(int* type) const;       // default 0
  HRESULT SetInsertionType(int type);              // E_INVALIDARG when negative
};

// Preferences by key for the modules' dialogs and ribbons: a storage association chooses
// where keys live, a key is read as a long. Association 2 (the application's settings, no
// document) keeps its keys in the set "General"; a section names a set below it.
// Stateless beyond the association.
#pragma once

#include <string>

#include "com/unknown.h"
#include "win/types.h"

class KalPrefHelper {
 public:
  static constexpr long kApplicationStore = 2;

  // E_INVALIDARG for an association other than the application's; the object is not used
  // by that association.
  HRESULT InitStorageAssociation(long association, IUnknown* object);
  // The stored value of key (in section, or none); E_UNEXPECTED before an association, E_FAIL
  // when the key holds no value, E_POINTER for a null key or out pointer.
  HRESULT GetPrefLong(const char* section, const char* key, long* value) const;
  // Typed writes by key (E_UNEXPECTED before an association, E_POINTER for a null key or
  // text): longs, shorts and booleans (1 or 0) as numbers, doubles as their shortest exact
  // decimal text, texts as they are.
  HRESULT SetPrefLong(const char* section, const char* key, long value) const;
  HRESULT SetPrefShort(const char* section, const char* key, short value) const;
  HRESULT SetPrefBool(const char* section, const char* key, bool value) const;
  HRESULT SetPrefDouble(const char* section, const char* key, double value) const;
  HRESULT SetPrefString(const char* section, const char* key, const wchar_t* value) const;
  // The stored double (written by SetPrefDouble) and text; E_FAIL when the key holds none.
  HRESULT GetPrefDouble(const char* section, const char* key, double* value) const;
  HRESULT GetPrefString(const char* section, const char* key, std::wstring* value) const;

 private:
  bool associated_ = false;
};

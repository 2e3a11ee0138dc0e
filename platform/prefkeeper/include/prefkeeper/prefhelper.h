// Preferences by key for the modules' dialogs and ribbons: a storage association chooses
// where keys live, a key is read as a long. Association 2 (the application's settings, no
// document) keeps its keys in the set "General"; a section names a set below it.
// Stateless beyond the association.
#pragma once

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

 private:
  bool associated_ = false;
};

// Where a saved symbol sits and how a placed symbol is taken apart again.
//
// A symbol file (a document file of kind 1, drawcore/document_format.h) keeps in its stream
// "SymbolPosition" where its elements stood on the sheet they were saved from, in
// 56 bytes: version (u32, 1) and flags (u32), then the range (x1, y1, x2, y2) and the origin (x, y) as
// IEEE 754 doubles, little endian. The origin is the point the symbol is placed by: a
// placed symbol shows the file's elements moved so that this point lies on its own origin.
#pragma once

#include "com/unknown.h"
#include "numerics/numerics.h"
#include "storage/storage.h"

inline constexpr wchar_t kSymbolPositionStream[] = L"SymbolPosition";

// Records the range and origin of the symbol saved in the file (flags 0), replacing what the
// file recorded before. E_POINTER for a null argument, E_INVALIDARG for a value that is not
// finite or a range whose low corner lies above its high one; the storage's error when the
// file cannot be opened for writing or written (the file then stays as it was).
HRESULT SetSymbolPositionOnSheet(const wchar_t* fileName, const tagGBox2d* range, const tagGPosition2d* origin,
                                 LONG flags);
// The same into an open storage (a symbol file being written), before it is committed.
HRESULT SetSymbolPositionInStorage(IStorage* file, const tagGBox2d* range, const tagGPosition2d* origin, LONG flags);
// What the file records; S_FALSE, with an empty range at (0, 0), for a file that records
// nothing; STG_E_DOCFILECORRUPT for a record of another size or version.
HRESULT GetSymbolPositionOnSheet(const wchar_t* fileName, tagGBox2d* range, tagGPosition2d* origin);

// Replaces a placed symbol by copies of the elements of its symbol file, placed as the
// symbol shows them: the file's origin on the symbol's origin, scaled about it by the
// symbol's scale (a placed symbol of this engine keeps no rotation of its own). The copies
// join the symbol's container and are announced as new; the relationships among the file's
// elements hold among the copies. With flags bit 0 the symbol leaves the document (it stays
// otherwise). All of it is one undo group of the symbol's document; on any failure the group
// is undone and the document is as before. *result (may be null) enumerates the copies
// (IEnumUnknown, one reference for the caller).
// E_POINTER for a null symbol; E_NOINTERFACE for an object that is no symbol; E_INVALIDARG for
// a symbol that is not in a document; STG_E_FILENOTFOUND for a symbol without a symbol file;
// the file's or the copy's error otherwise.
HRESULT VexDissolveSymbol(IUnknown* symbol, LONG flags, IUnknown** result);

// The texts a style editor hands out through a caller's buffer (IStyleEditor slots 3, 5
// and 14, style/styleeditor.h), the answers of its operations besides S_OK, and the warning
// that refuses to delete the active style.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

// A style's name or description: the length announced is the text's ANSI length plus 2, and
// never less than the wide text with its terminator, which is what is copied. A null length
// E_INVALIDARG; a null buffer stores the length and answers S_OK; a shorter *length
// E_INVALIDARG; otherwise *length becomes the length and the text is copied.
HRESULT StyleEditorHandOutText(const wchar_t* text, wchar_t* buffer, unsigned* length);

// The type of the editor's styles and its display name, the module's string nameId. A null
// length E_INVALIDARG (type untouched); otherwise the type is written (when asked for); a null
// buffer receives the name's length in characters; a *length without room for the name and
// its terminator E_INVALIDARG; else the name is copied and *length becomes its length.
HRESULT StyleEditorGiveType(UINT nameId, REFGUID typeId, wchar_t* name, unsigned* length, GUID* type);

// A style made (new), a sheet left without a style (new, modify), a deletion refused.
inline constexpr HRESULT kStyleEditorMade = 1;
inline constexpr HRESULT kStyleEditorCancelled = 2;
inline constexpr HRESULT kStyleEditorRefused = 1;

// The document's active style is not deleted: the module's warning messageId under captionId,
// shown with the module's resources; answers kStyleEditorRefused.
HRESULT StyleEditorRefuseDelete(UINT messageId, UINT captionId);

// What the undo and redo commands do to the views of a document around a step of its
// history: the select sets are cleared before, and after it each view redraws the range the
// step changed (grown by its tolerance), its container refresh runs, and each distinct view
// document side is refreshed once.
#pragma once

#include "drawcore/document_interfaces.h"
#include "drawcore/records.h"

// Clears the select set of every view of view's document; the first failure ends the walk.
HRESULT ClearViewSelectSets(IUnknown* view);
// Redraws the changed range in every view of the document, then refreshes the documents'
// view sides; the first failure is reported and returned.
HRESULT UpdateViewsAfterStep(IVexPersistManager* persist, const tagGBox& range, const tagVexFUZZDEFN& fuzz);
// One view's redraw of the changed range through its display.
HRESULT RedrawChangedRange(IUnknown* view, IUnknown* display, const tagGBox& range, const tagVexFUZZDEFN& fuzz);

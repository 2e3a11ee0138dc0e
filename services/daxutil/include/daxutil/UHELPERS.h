// Element helpers: thin, ordered sequences of engine calls that add a graphic to its
// document, announce freshly added objects, delete a graphic, announce that an object is
// about to change, and reach the root element container of an object's document. The
// order of the engine calls is part of each function's contract. Failing engine calls are
// reported where they happen (HRerr) and their result returned; every reference taken is
// released before the call returns.
//
//   MarkGraphicModified(line, IID_IVexTransformable);   // before changing it
//   ... change the line ...
//   EngRecompute();
#pragma once

#include "drawcore/document_interfaces.h"

// Adds graphic to a document through the document's persistence manager: the manager of
// context's document (or context itself as a manager), else the active document's. The
// container (may be null) defaults to the manager's default container or the engine's add
// container; with none at all kVexNoContainer goes to the add operation in its place. The
// two pass-through values go to the add operation unchanged. S_OK without doing anything
// when graphic already belongs to a document; E_FAIL for a null graphic.
HRESULT AddGraphicToDocument(IUnknown* context, IUnknown* graphic, LONG passA, IUnknown* container, LONG passB);

// Announces a freshly made object to the engine (EngRegisterNewObject), then, with
// recompute set, runs EngRecompute. S_OK for a null object.
HRESULT RegisterAddedGraphic(IUnknown* object, BOOL recompute);

// Deletes graphic from its document, letting the engine detach what relates it first when
// the document offers a detach service, then runs EngRecompute. S_OK for a null graphic.
HRESULT DeleteGraphic(IUnknown* graphic);

// object is about to change through iid (IVexTransformable for transforms and drawing
// order, IVexStyled for styles, IVexDisplayFlags for hiding, IUnknown for environments):
// EngNotifyModify's result, unreported. S_OK without an engine call for a null object.
HRESULT MarkGraphicModified(IUnknown* object, REFIID iid);

// The root element container of object's document (object may be an element, a document's
// persistence manager, ...). When the engine answers object's document with success but no
// manager, that answer is returned and *graphics is left as it was.
HRESULT GetDocumentGraphics(IUnknown* object, IVexGraphicContainer** graphics);

// 0 while the engine holds back its announcements of changes; otherwise delivers the ones
// that wait and answers 1.
int TestEngineState();

// The attachment targets of leader ends and balloons: the eight object ids an object
// answers, 2D geometry and containers, and the element classes that never take an end.
#pragma once

#include <span>

#include "com/bstr.h"  // before the engine interfaces, which name BSTR
#include "com/dispatch.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/leader_interfaces.h"

// The eight object target ids, then IVexGraphicContainer and IVexGeometry2d.
std::span<const IID* const> AnnotateObjectTargets();
extern const IID* const kAnnotateContainerTarget;
extern const IID* const kAnnotateGeometryTarget;

// Whether the element answers iid.
bool AnnotateAnswers(IUnknown* element, REFIID iid);
// The element's class id (GUID_NULL when it gives none).
CLSID AnnotateClassOf(IUnknown* element);
// Symbols, rectangles and the engine classes that never take a leader's end.
bool AnnotateNeverTarget(REFCLSID kind);
// The class whose elements answer through the face their face manager gives.
bool AnnotateDelegatesFace(REFCLSID kind);
// Whether two interfaces are of one object.
bool AnnotateSameObject(IUnknown* a, IUnknown* b);

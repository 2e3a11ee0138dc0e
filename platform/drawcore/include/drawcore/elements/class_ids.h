// Class ids of the element kinds: what IVexClassInfo and IPersist answer, what modify
// commands are associated with, and what CoCreateInstance makes (a free element of the
// kind with empty geometry, to be given its record through its geometry interface).
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_Line2d, 2D4E13C0-D3D1-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_Arc2d, 9D650A00-D3E1-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_Circle2d, 902AD280-D3E1-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_Ellipse2d, A3494010-D3E1-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_EllipticalArc2d, DE359E40-1278-11CE-976E-08003601E26D);
VEX_IID(CLSID_Point2d, 98F8BC10-D3E1-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_Rectangle2d, 3643B830-D3E1-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_BsplineCurve2d, CEF99550-4B0A-11CE-976E-08003601E26D);
VEX_IID(CLSID_Group, DA02A6D0-C991-11CD-B02F-08003601BE3A);
// Boundary fills answer their class id as an interface too: the hover filters of the
// commands that locate ask for it, so that fills are never highlighted under the pointer.
// (IID_IVexBoundaryFill is the fills' own interface.)
VEX_IID(CLSID_BoundaryFill, 1EB2FA20-D1AD-11CE-A9B0-08003601B487);
VEX_IID(CLSID_LineString, F875B4A0-D97A-11CD-8AEA-08003601B44A);
VEX_IID(CLSID_ComplexString, 3750D460-90EB-11CE-976E-08003601E26D);
VEX_IID(CLSID_Symbol, 719C2A5E-B6B5-11CE-B656-080036D72102);
// Dimensions placed by picturex.
VEX_IID(CLSID_Dimension, 1D1928C0-0000-0000-C000-000000000046);
// Frames holding OLE objects (drawcore/elements/ole_frame.h).
VEX_IID(CLSID_OleFrame, 5B552E30-7C2D-11CE-A80E-08003601DADA);

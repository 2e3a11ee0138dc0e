// The ribbons of the 2D resource library that the commands placing, changing, filleting and
// chamfering simple shapes share: the style ribbons of open and closed elements, each
// shape's value ribbon with its fields, and the fillet's and chamfer's ribbons with the
// messages their values can raise. A command that places a shape and one that modifies it
// show the same ribbon, so its ids are named once here.
#pragma once

#include "win/types.h"

// The style ribbons: open elements, closed elements.
constexpr UINT IDD_STANDARD_OPEN = 6083;
constexpr UINT IDD_STANDARD_CLOSED = 6084;

// The line: length and angle.
constexpr UINT IDD_LINE_RIBBON = 6022;
constexpr UINT IDC_LINE_LENGTH = 1008;
constexpr UINT IDC_LINE_ANGLE = 1009;

// The arc: sweep angle with its companion control, and radius.
constexpr UINT IDD_ARC_RIBBON = 6023;
constexpr UINT IDC_ARC_SWEEP = 1158;
constexpr UINT IDC_ARC_SWEEP_COMPANION = 1197;
constexpr UINT IDC_ARC_RADIUS = 1172;

// The circle: radius and diameter.
constexpr UINT IDD_CIRCLE_RIBBON = 6024;
constexpr UINT IDC_CIRCLE_RADIUS = 1570;
constexpr UINT IDC_CIRCLE_DIAMETER = 1571;

// The rectangle: width, height and angle.
constexpr UINT IDD_RECT_RIBBON = 6025;
constexpr UINT IDC_RECT_WIDTH = 1568;
constexpr UINT IDC_RECT_HEIGHT = 1567;
constexpr UINT IDC_RECT_ANGLE = 1569;

// The ellipse: the half axes and the direction of the major axis.
constexpr UINT IDD_ELLIPSE_RIBBON = 6026;
constexpr UINT IDC_ELLIPSE_MAJOR = 1572;
constexpr UINT IDC_ELLIPSE_MINOR = 1573;
constexpr UINT IDC_ELLIPSE_ANGLE = 1574;

// The point: its x and y coordinates.
constexpr UINT IDD_POINT_RIBBON = 6027;
constexpr UINT IDC_POINT_X = 1184;
constexpr UINT IDC_POINT_Y = 1189;

// The chamfer: its angle and its setbacks along the first and the second line; a chamfer
// that does not fit between its lines, and the caption of that message.
constexpr UINT IDD_CHAMFER_RIBBON = 6028;
constexpr UINT IDC_CHAMFER_ANGLE = 1292;
constexpr UINT IDC_CHAMFER_SETBACK_A = 1300;
constexpr UINT IDC_CHAMFER_SETBACK_B = 1312;
constexpr UINT IDS_CHAMFER_DOES_NOT_FIT = 12463;
constexpr UINT IDS_CHAMFER_CAPTION = 12464;

// The fillet: its radius; a radius at or below the distance tolerance, and the caption of
// that message.
constexpr UINT IDD_FILLET_RIBBON = 6031;
constexpr UINT IDC_FILLET_RADIUS = 1331;
constexpr UINT IDS_FILLET_RADIUS_TOO_SMALL = 12663;
constexpr UINT IDS_FILLET_CAPTION = 12670;

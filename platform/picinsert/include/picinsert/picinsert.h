// The picture library "picinsert.dll": the picture dialog and the working-units dialog of the
// image command, and two switches of a picture's OLE object. Nothing links against it: the
// image command finds its name in the registry ("InsertImage" key of the application, its
// default value; "picinsert.dll" without one), loads it for each use and frees it.
//
// InsertImageUI: the picture dialog (template kInsertImageDialogId, headless answered by
// `answer dialog 1010 set 2106 "PATH" set 2102 1 press OK`): the file (2106) and the link
// box (2102). The request's hook sees every message first. OK with a file that is no whole
// picture (the picture reader of drawcore/picture_file.h refuses it: no regular file, one
// that does not open, too large or damaged) tells the user why and keeps the dialog open. A
// world file is read only when it is a regular file. After OK the
// request holds the file (narrow) and IOF_SELECTCREATEFROMFILE, with IOF_CHECKLINK when the
// box is ticked; width and height the picture's pixels; the prompts two texts of the
// library's own (plain, Ctrl held). A world file beside the picture (the same name with
// ".wld", else the picture's extension with "w" appended: six numbers, x scale, the two
// rotation terms, y scale, and the world position of the upper-left pixel) gives the
// placement flag 1, the pixel-to-world transform (16 doubles of row vectors: entries 0, 1
// the x axis, 4, 5 the y axis, 12, 13 the position) and origin code 0; without one the flag
// is 0, the transform the identity and the origin code 4. Answers 1 for OK, 2 cancelled.
//
// MuSuPuUI: the working-units dialog (template kWorkingUnitsDialogId): master value (100),
// sub-units value (101), unit abbreviation (102, read by UnitCodeOfAbbreviation), global
// origin x (103) and y (104), preset from the values given. Answers 1 for OK (the values
// written back), 2 for the back button (105: back to placing), 0 cancelled.
//
// PutScaledFlag, PutShiftedFlag: record their call as an event "pictureFlag" (text
// "scaled" or "shifted", answer the value); S_OK.
#pragma once

#include "afx/oledlg.h"
#include "basekit/usertext.h"
#include "com/unknown.h"
#include "win/types.h"

class IOleObject;

inline constexpr char kPicinsertLibrary[] = "picinsert.dll";
inline constexpr char kInsertImageUI[] = "InsertImageUI";
inline constexpr char kMuSuPuUI[] = "MuSuPuUI";
inline constexpr char kPutScaledFlag[] = "PutScaledFlag";
inline constexpr char kPutShiftedFlag[] = "PutShiftedFlag";

constexpr UINT kInsertImageDialogId = 1010;
constexpr int IDC_PI_LINK = 2102;
constexpr int IDC_PI_FILE = 2106;
constexpr UINT kWorkingUnitsDialogId = 1011;
constexpr int IDC_WU_MASTER = 100;
constexpr int IDC_WU_SUB = 101;
constexpr int IDC_WU_UNIT = 102;
constexpr int IDC_WU_ORIGIN_X = 103;
constexpr int IDC_WU_ORIGIN_Y = 104;
constexpr int IDC_WU_BACK = 105;

// prompts: two texts; transform: 16 doubles.
using InsertImageUIFunction = int (*)(OLEUIINSERTOBJECT* request, int* placementFlag, double* transform,
                                      GUserText* prompts, int* originCode, int* width, int* height);
using MuSuPuUIFunction = int (*)(double* master, double* sub, int* unitCode, double* originX, double* originY);
using PutPictureFlagFunction = HRESULT (*)(IOleObject* object, LONG value);

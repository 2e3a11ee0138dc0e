// Asking the user for a picture and having its frame made: the picture dialog of the picture
// library (with the insert-object dialog's hook), then the creation library "embedrt.dll".
// While the frame is made the application's "InsertImage" key holds "IsActive" "1"; it is
// "0" again afterwards, whatever became of the creation.
#pragma once

#include "basekit/usertext.h"
#include "com/unknown.h"
#include "win/types.h"

class IOleObject;

// What the picture dialog tells besides the frame.
struct PicturePlacement {
  int flag = 0;              // the picture carries its own placement
  double transform[16] = {}; // picture pixels to the picture's world (rows; identity before)
  int originCode = 4;
  int width = 0;             // pixels
  int height = 0;
};

// S_OK: *frame holds the new frame as iid, *oleObject its OLE object (when given). 1: nothing
// to place (cancelled, a missing library, export or component, a failure, or a frame that
// asks to be abandoned: *frame then holds it and the caller deletes it). E_INVALIDARG without
// a document or a view. prompts: two texts the library fills.
HRESULT RunInsertImageDialog(HWND owner, IUnknown* document, IUnknown* view, REFIID iid, void** frame,
                             IOleObject** oleObject, PicturePlacement& placement, GUserText* prompts);

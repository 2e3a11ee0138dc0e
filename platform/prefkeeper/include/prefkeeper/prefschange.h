// Preferences of the commands that change elements: whether the manipulation commands copy
// (their copy box starts as the setting and leaves it as the user left the box). Stateless:
// every call reads or writes the registry.
#pragma once

#include "numerics/numerics.h"
#include "win/types.h"

class KalPrefsChange {
 public:
  HRESULT GetCopySetting(int* copy) const;  // E_POINTER for a null out pointer
  HRESULT SetCopySetting(int copy);         // any nonzero value is stored as 1
};

// Precision aids: the drafting machine (whether it is installed and shown, its rotation,
// step, X and Y lock distances, origin, target and the point the engine evaluated last),
// whether points snap to the grid and its spacing (model units; stored in millionths of
// one). Stateless: every call reads or writes the registry. The machine's lengths are
// database units (metres), its rotation radians.
class KalPrefsPrecision {
 public:
  // Who asks the machine to be shown or hidden: the user, or the machine's own start (it
  // hides while it restarts). The machine is shown when both say so.
  enum RequestorToShow : int { RequestorUser = 0, RequestorStart = 2 };
  // The side the machine's X axis points to.
  enum X_orient_types : int { XOrientRight = 0, XOrientUp = 1, XOrientLeft = 2, XOrientDown = 3 };

  HRESULT GetShowState(int* shown) const;
  HRESULT SetShowState(int shown);  // the user's request
  HRESULT SetShowState(RequestorToShow requestor, int shown);  // E_INVALIDARG for another requestor
  HRESULT GetGrid(int* on, double* spacing) const;  // E_POINTER for a null out pointer

  HRESULT GetInstallFlag(int* installed) const;
  HRESULT SetInstallFlag(int installed);
  HRESULT GetRotation(double* radians) const;
  HRESULT SetRotation(double radians);
  // One inch until set; E_INVALIDARG for a step that is not above 0.
  HRESULT GetStepValue(double* step) const;
  HRESULT SetStepValue(double step);
  // E_INVALIDARG for a negative distance.
  HRESULT GetXLockValue(double* distance, int* locked) const;
  HRESULT SetXLockValue(double distance, int locked);
  HRESULT GetYLockValue(double* distance, int* locked) const;
  HRESULT SetYLockValue(double distance, int locked);
  HRESULT GetOriginPoint(tagGPosition2d* origin) const;
  HRESULT SetOriginPoint(const tagGPosition2d& origin);
  HRESULT GetTargetPoint(tagGPosition2d* target) const;
  HRESULT SetTargetPoint(const tagGPosition2d& target);
  // The pointer position as the engine's drafting machine evaluated it last.
  HRESULT GetEvaluatedPoint(tagGPosition2d* point) const;
  HRESULT SetEvaluatedPoint(const tagGPosition2d& point);
  // The rotation, its sine and cosine, and the side its X axis points to.
  HRESULT GetAngleInfo(double* angle, double* sine, double* cosine, X_orient_types* orientation) const;
  HRESULT GetInitializeOriginAtCommandStart(int* initialize) const;  // 0 by default
};

// The annotation defaults the leader and balloon commands read when they start and write
// back when they sleep (set "Annotation", prefkeeper/preferences.h). Stateless: every call
// reads or writes the registry. Each key is also a preference by its own name ("pref
// BalloonShape 3" in a session script).
//
// Key            default  values
// BalloonLeaderLine   1   0/1         LeaderTerminatorType                1   0..255
// BalloonBreakLine    0   0/1         LeaderLeaderLine                    0   0/1
// BalloonChain        0   0/1         LeaderAutoShapeConnectionBehavior   0   0/1
// BalloonHeight     2.0   > 0         LeaderAlongBreakLineDirectionLock   0   0/1
// BalloonText        ""   text        LeaderConnectObjectAttachmentLock   0   0/1
// BalloonShape        1   0..12       LeaderStartObjectAttachmentLock     0   0/1
// BalloonSides        3   3..18
// BalloonLengthRatio  2   0..100
//
// A getter answers the stored value, or the default when none valid is stored; a setter
// refuses a value out of range with E_INVALIDARG. Texts are UTF-8: GetBalloonText gives a
// copy made with CoTaskMemAlloc that the caller frees with CoTaskMemFree. Each accessor can
// be made to fail in tests by its name ("KalPrefsAnnotation::GetBalloonShape", ...,
// drawcore::FailEngineCall).
#pragma once

#include "win/types.h"

class KalPrefsAnnotation {
 public:
  HRESULT GetBalloonLeaderLine(int* on) const;
  HRESULT SetBalloonLeaderLine(int on);
  HRESULT GetBalloonBreakLine(int* on) const;
  HRESULT SetBalloonBreakLine(int on);
  HRESULT GetBalloonChain(int* on) const;
  HRESULT SetBalloonChain(int on);
  HRESULT GetBalloonHeight(double* height) const;
  HRESULT SetBalloonHeight(double height);
  HRESULT GetBalloonText(char** text) const;
  HRESULT SetBalloonText(const char* text);
  HRESULT GetBalloonShape(int* shape) const;
  HRESULT SetBalloonShape(int shape);
  HRESULT GetBalloonSides(int* sides) const;
  HRESULT SetBalloonSides(int sides);
  HRESULT GetBalloonLengthRatio(int* ratio) const;
  HRESULT SetBalloonLengthRatio(int ratio);

  HRESULT GetLeaderTerminatorType(int* type) const;
  HRESULT SetLeaderTerminatorType(int type);
  HRESULT GetLeaderLeaderLine(int* on) const;
  HRESULT SetLeaderLeaderLine(int on);
  HRESULT GetLeaderAutoShapeConnectionBehavior(int* on) const;
  HRESULT SetLeaderAutoShapeConnectionBehavior(int on);
  HRESULT GetLeaderAlongBreakLineDirectionLock(int* on) const;
  HRESULT SetLeaderAlongBreakLineDirectionLock(int on);
  HRESULT GetLeaderConnectObjectAttachmentLock(int* on) const;
  HRESULT SetLeaderConnectObjectAttachmentLock(int on);
  HRESULT GetLeaderStartObjectAttachmentLock(int* on) const;
  HRESULT SetLeaderStartObjectAttachmentLock(int on);
};

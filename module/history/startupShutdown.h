// The history's part of the application's start-up and shut-down.
#pragma once

// Creates the recorder, keeps it in gRecorder and attaches it to the host's editor. A
// second start-up keeps the recorder it has, and attaches it when no editor holds it. When
// the recorder cannot be created the module runs without a history; when no editor is
// found the recorder stays unattached.
void startHistory();
// Detaches the recorder from the editor that holds it, destroys it and empties gRecorder.
void stopHistory();

#pragma once
// Whether the X display a DISPLAY value names answers: some server listens where the name
// points. Only the connection is tried (no X protocol is spoken), so that a graph window is
// not promised on a display that nobody serves.

enum class DisplayAnswer {
  kAnswers,      // a server accepted the connection
  kNoAnswer,     // nothing listens where the name points
  kUnknownForm,  // not a form this check reads; the programs that use it decide
};

// The forms read: "[host]:number[.screen]" (no host, or "unix", for the local socket; another
// host over TCP, port 6000 + number), "protocol/host:number", and the path of a socket.
DisplayAnswer AskDisplay(const char* display);

// Shared pieces of the layer's tests: a fixture that resets the layer, a window class whose
// procedure records every message (and can be told how to answer), and a pump.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// What the recording procedure does with a message: return true with *result set to answer it,
// false to pass it to DefWindowProc.
using Answer = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;

std::vector<Seen>& SeenLog();
void SetAnswer(Answer answer);
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers "Rec" + suffix with the recording procedure and the given class style and brush.
const char* RecordingClass(const char* name, UINT style = 0, HBRUSH brush = nullptr, int extra = 0,
                           HCURSOR cursor = nullptr);
// Dispatches what is queued now (paint and timers included) until nothing is left.
void Pump();
// The messages of one kind in the log, in order.
std::vector<Seen> SeenOf(UINT message);
// Positions in the log of the first message of each kind (-1 when absent).
int IndexOf(UINT message, HWND hwnd = nullptr);

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

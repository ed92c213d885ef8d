// The check the frame runs on its saved placement before showing itself: a minimised or
// off-screen frame would reopen where the user cannot reach it.
#include "frame/placement_check.h"

namespace {

// One axis: the span [lo, hi) moved (and shortened when too long) to lie inside [min, max).
bool FitSpan(LONG* lo, LONG* hi, LONG min, LONG max) {
  LONG a = *lo, b = *hi;
  if (b - a > max - min) {
    a = min;
    b = max;
  }
  if (b - a <= 0) b = a + (max - min) / 2;  // an empty rectangle gets half the screen
  if (a < min) {
    b += min - a;
    a = min;
  }
  if (b > max) {
    a -= b - max;
    b = max;
  }
  bool changed = a != *lo || b != *hi;
  *lo = a;
  *hi = b;
  return changed;
}

}  // namespace

int BringPlacementOnScreen(int* showCommand, RECT* normal, const RECT* screen) {
  int changed = 0;
  if (*showCommand == 2 || *showCommand == 6 || *showCommand == 7) {
    *showCommand = 1;
    changed = 1;
  }
  if (screen->right <= screen->left || screen->bottom <= screen->top) return changed;
  // A frame whose title bar is on the screen is left where the user put it (a maximised frame's
  // borders stand a few pixels outside it).
  constexpr LONG kTitleRow = 8;
  bool reachable = normal->right > normal->left && normal->bottom > normal->top &&
                   normal->left < screen->right && normal->right > screen->left &&
                   normal->top + kTitleRow >= screen->top && normal->top + kTitleRow < screen->bottom;
  if (reachable) return changed;
  FitSpan(&normal->left, &normal->right, screen->left, screen->right);
  FitSpan(&normal->top, &normal->bottom, screen->top, screen->bottom);
  return 1;
}

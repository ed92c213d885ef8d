// Test helper for the real X server: finds windows, reads pixels, saves screenshots, and sends real
// input through the XTEST extension, one command per run, so that a shell script drives the program.
//   xcheck wait TITLE TIMEOUT_MS [EXCLUDE_ID]  the first viewable window so titled: "ID X Y W H"
//   xcheck wait-titled TITLE MINW MAXW TIMEOUT_MS  the same, with its width in MINW..MAXW
//   xcheck wait-size W H TIMEOUT_MS            the first viewable top-level window of that size
//   xcheck gone ID TIMEOUT_MS                  until the window is no longer viewable
//   xcheck pixel X Y                           the screen's colour there: RRGGBB
//   xcheck bmppixel FILE.bmp X Y               a pixel of an uncompressed 8-bit bitmap file: RRGGBB
//   xcheck shot FILE.ppm                       the whole screen
//   xcheck blobs RRGGBB X Y W H                each 8-connected patch of that colour inside the
//                                              rectangle: "CX CY W H RRGGBB" (its box's centre and
//                                              size, the colour at the centre), largest first
//   xcheck box RRGGBB X Y W H                  every pixel of that colour inside the rectangle:
//                                              "MINX MINY MAXX MAXY COUNT" (their box and how
//                                              many), "0" when there is none
//   xcheck move X Y | click X Y [BUTTON]       the pointer moved there (and clicked)
//   xcheck dclick X Y                          a double click of the left button there
//   xcheck drag X0 Y0 X1 Y1 [STEPS]            the left button pressed at X0 Y0, the pointer moved
//                                              to X1 Y1 in STEPS even steps (10), let go there
//   xcheck key CHORD...                        keys pressed and let go, e.g. alt+f Right Escape ctrl+shift+t F5 End
//   xcheck close ID                            the window manager's close request
// Exit status 0 when the command did what it says.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

xcb_connection_t* gC = nullptr;
xcb_screen_t* gScreen = nullptr;

xcb_atom_t Atom(const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(gC, xcb_intern_atom(gC, 0, std::strlen(name), name), nullptr);
  xcb_atom_t a = r != nullptr ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

std::string Title(xcb_window_t w) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      gC, xcb_get_property(gC, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
  std::string s;
  if (r != nullptr) {
    s.assign(static_cast<const char*>(xcb_get_property_value(r)),
             static_cast<std::size_t>(xcb_get_property_value_length(r)));
  }
  std::free(r);
  return s;
}

bool Viewable(xcb_window_t w) {
  xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(gC, xcb_get_window_attributes(gC, w), nullptr);
  bool v = r != nullptr && r->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(r);
  return v;
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

Box Geometry(xcb_window_t w) {
  Box b;
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(gC, xcb_get_geometry(gC, w), nullptr);
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(gC, xcb_translate_coordinates(gC, w, gScreen->root, 0, 0), nullptr);
  if (g != nullptr && t != nullptr) b = Box{t->dst_x, t->dst_y, g->width, g->height};
  std::free(g);
  std::free(t);
  return b;
}

template <class Match>
xcb_window_t Find(xcb_window_t parent, int depth, const Match& match) {
  xcb_query_tree_reply_t* t = xcb_query_tree_reply(gC, xcb_query_tree(gC, parent), nullptr);
  if (t == nullptr) return XCB_WINDOW_NONE;
  xcb_window_t found = XCB_WINDOW_NONE;
  xcb_window_t* kids = xcb_query_tree_children(t);
  int n = xcb_query_tree_children_length(t);
  for (int i = n - 1; i >= 0 && found == XCB_WINDOW_NONE; --i) {  // topmost first
    if (Viewable(kids[i]) && match(kids[i])) found = kids[i];
    else if (depth > 0) found = Find(kids[i], depth - 1, match);
  }
  std::free(t);
  return found;
}

template <class Match>
int WaitFor(int timeoutMs, const Match& match) {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    xcb_window_t w = Find(gScreen->root, 2, match);
    if (w != XCB_WINDOW_NONE) {
      Box b = Geometry(w);
      std::printf("%u %d %d %d %d\n", w, b.x, b.y, b.w, b.h);
      return 0;
    }
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs)) return 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool Grab(std::vector<std::uint32_t>* rgb) {
  int width = gScreen->width_in_pixels, height = gScreen->height_in_pixels;
  xcb_get_image_reply_t* r = xcb_get_image_reply(
      gC, xcb_get_image(gC, XCB_IMAGE_FORMAT_Z_PIXMAP, gScreen->root, 0, 0, width, height, ~0u), nullptr);
  if (r == nullptr) return false;
  const std::uint8_t* data = xcb_get_image_data(r);
  bool ok = xcb_get_image_data_length(r) >= width * height * 4;  // 24-bit depth, 32 bits per pixel: B G R X
  if (ok) {
    rgb->resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < rgb->size(); ++i)
      (*rgb)[i] = (std::uint32_t{data[i * 4 + 2]} << 16) | (std::uint32_t{data[i * 4 + 1]} << 8) | data[i * 4];
  }
  std::free(r);
  return ok;
}

// The keycode that gives the keysym without Shift, from the server's keyboard mapping.
xcb_keycode_t KeycodeOf(std::uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(gC);
  int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* m =
      xcb_get_keyboard_mapping_reply(gC, xcb_get_keyboard_mapping(gC, setup->min_keycode, count), nullptr);
  xcb_keycode_t found = 0;
  if (m != nullptr) {
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(m);
    int per = m->keysyms_per_keycode;
    for (int i = 0; i < count && found == 0; ++i) {
      if (syms[i * per] == keysym) found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    }
    std::free(m);
  }
  return found;
}

std::uint32_t KeysymOf(const std::string& name) {
  struct Named {
    const char* name;
    std::uint32_t sym;
  };
  static const Named kNames[] = {{"alt", 0xffe9},    {"ctrl", 0xffe3},   {"shift", 0xffe1}, {"Return", 0xff0d},
                                 {"Escape", 0xff1b}, {"Tab", 0xff09},    {"Down", 0xff54},  {"Up", 0xff52},
                                 {"Right", 0xff53},  {"Left", 0xff51},   {"Prior", 0xff55}, {"Next", 0xff56},
                                 {"Home", 0xff50},   {"End", 0xff57},   {"BackSpace", 0xff08},
                                 {"Delete", 0xffff}};
  for (const Named& n : kNames)
    if (name == n.name) return n.sym;
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])))
    return 0xffbe + static_cast<std::uint32_t>(std::atoi(name.c_str() + 1) - 1);
  if (name.size() == 1) return static_cast<std::uint32_t>(std::tolower(static_cast<unsigned char>(name[0])));
  return 0xffffffffu;  // no keycode has it: an unknown name is refused, not sent as a key without a symbol
}

void Fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0) {
  xcb_test_fake_input(gC, type, detail, XCB_CURRENT_TIME, gScreen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 0);
  xcb_flush(gC);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

// "ctrl+shift+t": the modifiers held, the key pressed and let go, the modifiers let go.
int Keys(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    std::vector<xcb_keycode_t> codes;
    std::string chord = argv[i];
    std::size_t start = 0;
    while (start <= chord.size()) {
      std::size_t plus = chord.find('+', start);
      std::string part = chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      xcb_keycode_t code = KeycodeOf(KeysymOf(part));
      if (code == 0) {
        std::fprintf(stderr, "xcheck: no key for \"%s\"\n", part.c_str());
        return 2;
      }
      codes.push_back(code);
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    for (xcb_keycode_t c : codes) Fake(XCB_KEY_PRESS, c);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) Fake(XCB_KEY_RELEASE, *it);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  return 0;
}

int BitmapPixel(const char* path, int x, int y) {
  std::ifstream in(path, std::ios::binary);
  std::string b(std::istreambuf_iterator<char>(in), {});
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(k)]);
    return v;
  };
  if (b.size() < 54 || u32(28) % 65536 != 8) return 2;
  std::uint32_t offset = u32(10), width = u32(18), height = u32(22);
  std::size_t stride = (width + 3) / 4 * 4;
  std::size_t at = offset + (height - 1 - static_cast<std::size_t>(y)) * stride + static_cast<std::size_t>(x);
  std::size_t entry = 54 + 4u * static_cast<std::uint8_t>(b[at]);
  std::printf("%02x%02x%02x\n", static_cast<std::uint8_t>(b[entry + 2]), static_cast<std::uint8_t>(b[entry + 1]),
              static_cast<std::uint8_t>(b[entry]));
  return 0;
}

int Blobs(std::uint32_t colour, int x0, int y0, int w, int h) {
  std::vector<std::uint32_t> rgb;
  if (!Grab(&rgb)) return 6;
  int sw = gScreen->width_in_pixels, sh = gScreen->height_in_pixels;
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  int x1 = std::min(sw, x0 + w), y1 = std::min(sh, y0 + h);
  std::vector<char> seen(rgb.size(), 0);
  struct Patch {
    int minX, minY, maxX, maxY, count;
  };
  std::vector<Patch> patches;
  auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * sw + x; };
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (seen[at(x, y)] || rgb[at(x, y)] != colour) continue;
      Patch p{x, y, x, y, 0};
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[at(x, y)] = 1;
      while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        ++p.count;
        p.minX = std::min(p.minX, px);
        p.maxX = std::max(p.maxX, px);
        p.minY = std::min(p.minY, py);
        p.maxY = std::max(p.maxY, py);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = px + dx, ny = py + dy;
            if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1 || seen[at(nx, ny)] || rgb[at(nx, ny)] != colour) continue;
            seen[at(nx, ny)] = 1;
            stack.push_back({nx, ny});
          }
      }
      patches.push_back(p);
    }
  }
  std::sort(patches.begin(), patches.end(), [](const Patch& a, const Patch& b) { return a.count > b.count; });
  for (const Patch& p : patches) {
    int cx = (p.minX + p.maxX) / 2, cy = (p.minY + p.maxY) / 2;
    std::printf("%d %d %d %d %06x\n", cx, cy, p.maxX - p.minX + 1, p.maxY - p.minY + 1, rgb[at(cx, cy)]);
  }
  return 0;
}

int ColourBox(std::uint32_t colour, int x0, int y0, int w, int h) {
  std::vector<std::uint32_t> rgb;
  if (!Grab(&rgb)) return 6;
  int sw = gScreen->width_in_pixels, sh = gScreen->height_in_pixels;
  int minX = sw, minY = sh, maxX = -1, maxY = -1, count = 0;
  for (int y = std::max(0, y0); y < std::min(sh, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(sw, x0 + w); ++x) {
      if (rgb[static_cast<std::size_t>(y) * sw + x] != colour) continue;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
      ++count;
    }
  if (count == 0) std::printf("0\n");
  else std::printf("%d %d %d %d %d\n", minX, minY, maxX, maxY, count);
  return 0;
}

int Close(xcb_window_t win) {
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = win;
  ev.type = Atom("WM_PROTOCOLS");
  ev.data.data32[0] = Atom("WM_DELETE_WINDOW");
  ev.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(gC, 0, win, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  xcb_flush(gC);
  // A round trip, so that the request is handled before the connection goes.
  std::free(xcb_get_input_focus_reply(gC, xcb_get_input_focus(gC), nullptr));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xcheck COMMAND ARGS... (see the file's head)\n");
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "bmppixel" && argc == 5) return BitmapPixel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  gC = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(gC)) {
    std::fprintf(stderr, "xcheck: no X display\n");
    return 3;
  }
  gScreen = xcb_setup_roots_iterator(xcb_get_setup(gC)).data;
  int result = 2;
  if (cmd == "wait" && argc >= 4) {
    std::string title = argv[2];
    auto exclude = static_cast<xcb_window_t>(argc >= 5 ? std::strtoul(argv[4], nullptr, 10) : 0);
    result = WaitFor(std::atoi(argv[3]), [&](xcb_window_t w) { return w != exclude && Title(w) == title; });
  } else if (cmd == "wait-titled" && argc == 6) {
    std::string title = argv[2];
    int lo = std::atoi(argv[3]), hi = std::atoi(argv[4]);
    result = WaitFor(std::atoi(argv[5]), [&](xcb_window_t w) {
      Box b = Geometry(w);
      return Title(w) == title && b.w >= lo && b.w <= hi;
    });
  } else if (cmd == "wait-size" && argc == 5) {
    int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    result = WaitFor(std::atoi(argv[4]), [&](xcb_window_t win) {
      Box b = Geometry(win);
      return b.w == w && b.h == h;
    });
  } else if (cmd == "gone" && argc == 4) {
    auto win = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 10));
    auto start = std::chrono::steady_clock::now();
    result = 4;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(std::atoi(argv[3]))) {
      if (!Viewable(win)) {
        result = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  } else if ((cmd == "pixel" && argc == 4) || (cmd == "shot" && argc == 3)) {
    std::vector<std::uint32_t> rgb;
    result = Grab(&rgb) ? 0 : 6;
    if (result == 0 && cmd == "pixel") {
      int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
      if (x < 0 || y < 0 || x >= gScreen->width_in_pixels || y >= gScreen->height_in_pixels) return 2;
      std::printf("%06x\n", rgb[static_cast<std::size_t>(y) * gScreen->width_in_pixels + x]);
    } else if (result == 0) {
      std::FILE* f = std::fopen(argv[2], "wb");
      if (f == nullptr) return 6;
      std::fprintf(f, "P6\n%d %d\n255\n", gScreen->width_in_pixels, gScreen->height_in_pixels);
      for (std::uint32_t p : rgb) {
        unsigned char px[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                               static_cast<unsigned char>(p)};
        std::fwrite(px, 1, 3, f);
      }
      std::fclose(f);
    }
  } else if ((cmd == "move" || cmd == "click") && argc >= 4) {
    int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    if (cmd == "click") {
      auto button = static_cast<std::uint8_t>(argc >= 5 ? std::atoi(argv[4]) : 1);
      Fake(XCB_BUTTON_PRESS, button, x, y);
      Fake(XCB_BUTTON_RELEASE, button, x, y);
    }
    result = 0;
  } else if (cmd == "dclick" && argc == 4) {
    int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    for (int k = 0; k < 2; ++k) {
      Fake(XCB_BUTTON_PRESS, 1, x, y);
      Fake(XCB_BUTTON_RELEASE, 1, x, y);
    }
    result = 0;
  } else if (cmd == "drag" && argc >= 6) {
    // As a hand drags: the press, a pause for the program to take it, moves a little at a time.
    int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), x1 = std::atoi(argv[4]), y1 = std::atoi(argv[5]);
    int steps = std::max(1, argc >= 7 ? std::atoi(argv[6]) : 10);
    Fake(XCB_MOTION_NOTIFY, 0, x0, y0);
    Fake(XCB_BUTTON_PRESS, 1, x0, y0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int k = 1; k <= steps; ++k) {
      Fake(XCB_MOTION_NOTIFY, 0, x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Fake(XCB_BUTTON_RELEASE, 1, x1, y1);
    result = 0;
  } else if (cmd == "blobs" && argc == 7) {
    result = Blobs(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16)), std::atoi(argv[3]), std::atoi(argv[4]),
                   std::atoi(argv[5]), std::atoi(argv[6]));
  } else if (cmd == "box" && argc == 7) {
    result = ColourBox(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16)), std::atoi(argv[3]),
                       std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  } else if (cmd == "key" && argc >= 3) {
    result = Keys(argc - 2, argv + 2);
  } else if (cmd == "close" && argc == 3) {
    result = Close(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 10)));
  }
  xcb_disconnect(gC);
  return result;
}

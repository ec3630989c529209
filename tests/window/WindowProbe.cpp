// The window test's eyes and hands on the X display, doing what a person or a window manager
// does: find the game's window by its title, grab its pixels as the X server shows them (as xwd
// does) into a PNG, send it the window manager's close request, and compare two grabs.
//
//   window_probe capture TITLE OUT.png      the window's pixels now
//   window_probe geometry TITLE             "x y width height" of the window on the screen
//   window_probe close TITLE                WM_DELETE_WINDOW, as a close button sends it
//   window_probe state TITLE                the window manager's state of the window (WM_STATE):
//                                           "normal", "iconic" (minimised) or "withdrawn"
//   window_probe screen OUT.png             the whole screen's pixels now, as a person sees it
//   window_probe count A.png R G B X0 Y0 X1 Y1
//       prints how many pixels inside the box are close to the colour (0..255 a channel)
//   window_probe diff A.png B.png X0 Y0 X1 Y1
//       prints "inside N outside M": pixels that differ clearly inside the box (x0 <= x < x1,
//       y0 <= y < y1, from the top left) and outside it
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/Texture2D.hpp"

namespace {

Window FindByTitle(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        if (match) return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) found = FindByTitle(display, children[i], title);
    if (children != nullptr) XFree(children);
    return found;
}

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int Capture(Display* display, Window window, const std::string& out) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return 1;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::cerr << "no image of the window\n";
        return 1;
    }
    render::Texture2D texture(image->width, image->height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image->width) * image->height * 4);
    const int rs = Shift(image->red_mask), gs = Shift(image->green_mask), bs = Shift(image->blue_mask);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            std::uint8_t* o = &pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
            o[0] = static_cast<std::uint8_t>((p & image->red_mask) >> rs);
            o[1] = static_cast<std::uint8_t>((p & image->green_mask) >> gs);
            o[2] = static_cast<std::uint8_t>((p & image->blue_mask) >> bs);
            o[3] = 255;
        }
    }
    texture.SetRawPixels(image->width, image->height, std::move(pixels));
    XDestroyImage(image);
    const auto png = texture.EncodeToPNG();
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return png.empty() || !file ? 1 : 0;
}

int Close(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return 0;
}

// The window manager's word on the window: ICCCM's WM_STATE, which it sets on the windows it
// manages (1 normal, 3 iconic); a window it does not manage has none and counts as withdrawn.
std::string State(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string state = "withdrawn";
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        if (format == 32 && count >= 1) {
            const long value = reinterpret_cast<long*>(data)[0];
            if (value == NormalState) state = "normal";
            if (value == IconicState) state = "iconic";
        }
        XFree(data);
    }
    return state;
}

bool Load(const std::string& path, render::Texture2D& texture) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return texture.LoadImage(bytes);
}

int Diff(char** argv) {
    render::Texture2D a(1, 1), b(1, 1);
    if (!Load(argv[2], a) || !Load(argv[3], b) || a.Width() != b.Width() || a.Height() != b.Height()) {
        std::cerr << "the two pictures cannot be compared\n";
        return 1;
    }
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), x1 = std::atoi(argv[6]), y1 = std::atoi(argv[7]);
    long inside = 0, outside = 0;
    const auto& pa = a.RawPixels();
    const auto& pb = b.RawPixels();
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.Width() + x) * 4;
            const int d = std::abs(pa[i] - pb[i]) + std::abs(pa[i + 1] - pb[i + 1]) + std::abs(pa[i + 2] - pb[i + 2]);
            if (d < 48) continue;  // colour noise of scaling is not a change
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            (in ? inside : outside) += 1;
        }
    }
    std::cout << "inside " << inside << " outside " << outside << "\n";
    return 0;
}

int Count(char** argv) {
    render::Texture2D a(1, 1);
    if (!Load(argv[2], a)) {
        std::cerr << "the picture cannot be read\n";
        return 1;
    }
    const int r = std::atoi(argv[3]), g = std::atoi(argv[4]), b = std::atoi(argv[5]);
    const int x0 = std::atoi(argv[6]), y0 = std::atoi(argv[7]), x1 = std::atoi(argv[8]), y1 = std::atoi(argv[9]);
    long count = 0;
    const auto& p = a.RawPixels();
    for (int y = std::max(y0, 0); y < std::min(y1, a.Height()); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, a.Width()); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.Width() + x) * 4;
            if (std::abs(p[i] - r) + std::abs(p[i + 1] - g) + std::abs(p[i + 2] - b) < 60) ++count;
        }
    }
    std::cout << count << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 8 && std::string(argv[1]) == "diff") return Diff(argv);
    if (argc >= 10 && std::string(argv[1]) == "count") return Count(argv);
    if (argc < 3) {
        std::cerr << "usage: window_probe capture|geometry|close|state TITLE [OUT] | screen OUT | diff A B X0 Y0 X1 Y1 | count A R G B X0 Y0 X1 Y1\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "no display\n";
        return 1;
    }
    const std::string command = argv[1];
    if (command == "screen") {
        const int code = Capture(display, DefaultRootWindow(display), argv[2]);
        XCloseDisplay(display);
        return code;
    }
    const Window window = FindByTitle(display, DefaultRootWindow(display), argv[2]);
    int code = 1;
    if (window == 0) {
        std::cerr << "no window titled " << argv[2] << "\n";
    } else if (command == "capture" && argc >= 4) {
        code = Capture(display, window, argv[3]);
    } else if (command == "geometry") {
        XWindowAttributes attributes;
        Window child = 0;
        int x = 0, y = 0;
        if (XGetWindowAttributes(display, window, &attributes) != 0 &&
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0) {
            std::cout << x << " " << y << " " << attributes.width << " " << attributes.height << "\n";
            code = 0;
        }
    } else if (command == "close") {
        code = Close(display, window);
    } else if (command == "state") {
        std::cout << State(display, window) << "\n";
        code = 0;
    }
    XCloseDisplay(display);
    return code;
}

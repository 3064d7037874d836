// The program's own host and interface on the desktop backend.

#include <gtest/gtest.h>

#include "desktop_session.hpp"
#include "local_site.hpp"
#include "x11_probe.hpp"

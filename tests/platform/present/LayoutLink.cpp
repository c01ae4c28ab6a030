// The presenter's tests link the platform only; the scene layout helpers their demo scene is
// composed with are compiled in here.
#include "scenes/Layout.cpp"

// The map tests' shared fixture pieces (the saver of the map's globals), built into the event tests as well.
#include "game/map/tests/MapWorld.cpp"

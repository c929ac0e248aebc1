// data.gdata is a table with no behaviour of its own: see gdata.h.
#include "data/gdata.h"

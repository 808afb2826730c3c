/*
 * Gives the same count for every header included in reverse name order.
 */
#include "every_header_reversed.h"

int headers_in_second_unit() { return kHeadersIncluded; }

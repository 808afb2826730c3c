/*
 * Counts the headers it includes, in name order, for the link test.
 */
#include "every_header_in_order.h"

int headers_in_first_unit() { return kHeadersIncluded; }

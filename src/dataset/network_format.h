// The network file: a network of queues (queueing/network.h) as a TOML text, one [[station]]
// table per station and, for a closed network, a top-level population. Pure: text in, the
// network or the problem out; no file, no console, no shared state. Both editions read through
// it, so a file means the same to the terminal and to the page.
#pragma once

#include <string_view>

#include "dataset/data_set_format.h"
#include "queueing/network.h"

namespace waitline {

// The keys of the file and of a station.
constexpr const char* KEY_NETWORK_POPULATION = "population";
constexpr const char* KEY_STATION = "station";
constexpr const char* KEY_STATION_NAME = "name";
constexpr const char* KEY_STATION_SERVERS = "servers";
constexpr const char* KEY_STATION_DELAY = "delay";
constexpr const char* KEY_STATION_MU = "mu";
constexpr const char* KEY_STATION_ARRIVALS = "arrivals";
constexpr const char* KEY_STATION_TO = "to";
constexpr const char* KEY_STATION_SERVICE = "service";

// Texts larger than this are not network files (100 full stations take about 200 KiB).
constexpr long NETWORK_MAX_BYTES = 1 << 20;
// The rates a station takes, those of a long run: within them every time and sum of a run is
// a finite number held to many digits.
constexpr double LEAST_NETWORK_RATE = 1e-6;
constexpr double MOST_NETWORK_RATE = 1e6;
// The most a station's probabilities may pass 1 by, and a closed network's miss it by.
constexpr double ROUTING_TOLERANCE = 1e-9;
constexpr int MOST_STATION_NAME = 32;

// Reads a network file. A fault in a key is placed at that key (or its value), a fault of a
// station as a whole at its [[station]] line, one of the routes at the first station
// involved. On success `network` holds the result and true is returned; otherwise `network`
// is untouched and `problem` (when not null) says why, as the data sets' problems do.
bool parse_network(std::string_view text, Network* network, DataSetProblem* problem);

}  // namespace waitline

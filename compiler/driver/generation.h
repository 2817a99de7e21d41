// Generation, the last phase of a clean main-path compile: the network information file, the
// screen file and the pin file, written into the destination files the front end created.
#pragma once

#include "outputs/netinfo.h"

namespace lumo {

// The identity and communication settings of the run, as the network information file prints
// them: the model named on the command line, the PLC and program names, and the display texts of
// the network, bit rate and serial format.
NetinfoInput netinfo_input_of_run();

// Logs the phase, writes the three files in order and closes each after it (so that the end of
// the compile does not close it again). The network information file's result is reported
// through the catalogue; a file that could not be written is reported with E806.
void run_generation();

}  // namespace lumo

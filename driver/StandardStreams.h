#pragma once

namespace nimbra {

// A closed standard descriptor would be handed to the next file or socket the
// program opens, which would then receive its output. Each closed one is
// taken by a descriptor on which writes fail as they do on a closed one.
void occupyClosedStandardDescriptors();

// Makes the process exit with status 1, after a line on the error stream, when
// what it wrote to the standard output could not be written (a full disk, a
// closed stream), also when the command-line library ends the process after
// help or version text. From here on std::cout writes straight to the
// descriptor.
void checkStandardOutputAtExit();

} // namespace nimbra

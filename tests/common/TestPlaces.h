#pragma once

#include <QString>

// The build tree's programs and folders that tests start or write to. Only this small library
// knows them: a test's own object then holds no build-tree path, is the same in every build tree,
// and the compiler cache hands it from one tree to the other.
namespace TestPlaces {

QString narvoc();          // the narvoc harness
QString narvodesk();       // the environment itself
QString killedToolOwner(); // the helper the process runner's test kills with its tools
QString jsEngine();        // the JavaScript engine's sources as the build unpacked them
QString scenarioOutput();  // where the scenes save their pictures

} // namespace TestPlaces

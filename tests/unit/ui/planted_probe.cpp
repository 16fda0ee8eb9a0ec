// A DLL that stands for one planted beside the program by someone else.
extern "C" __declspec(dllexport) int PlantedProbe() { return 42; }

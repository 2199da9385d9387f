// Several accounts at once: each running copy of the program has a number, and copies after the
// first keep their own settings file, log and recognition pictures beside the first one's.
#pragma once

#include <string>

// Claims the lowest number no other running copy holds (1 when this is the only copy) and stores
// it in InstanceNumber. The claim ends with the process.
int TakeInstanceNumber();

// The file or folder name of this copy: copy 1 keeps the name, copy N gets "_N" before the
// extension ("Tarnu_kqpdn.ini" -> "Tarnu_kqpdn_2.ini", "识别截图" -> "识别截图_2").
std::string NameForThisCopy(const std::string& name);

// What the title shows of the copy's number: nothing for copy 1, "-N号" for copy N.
std::string InstanceTitleSuffix();

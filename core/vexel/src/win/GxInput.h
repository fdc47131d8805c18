#pragma once
// The game display library's input calls, which hand every hardware key to the program. Bound
// afresh at each call; a missing library or entry costs nothing.
namespace tqm::host {

void openGxInput();
void closeGxInput();

}  // namespace tqm::host

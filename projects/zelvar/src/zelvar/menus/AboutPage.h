#pragma once
// The about page: the logo (help picture 0), the version, the support contact and the about
// entries, the block set a little above the middle of the page.
namespace zelvar {

void buildAboutPage();
// One tick of the about state, built on its first tick; true when closed.
bool showAboutPage();

}  // namespace zelvar

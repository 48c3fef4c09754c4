#pragma once
// Registers the lobby's social windows (party, friends, invite, mail, ranking) and the player
// profile window with the lobby, replacing its stand-ins.
namespace torlune::screens::social {

void register_social_windows();

}  // namespace torlune::screens::social

/*
 * Checks for a tap on every update while the mini-game is active, casts a ray from the tapped
 * point and ends the game through the base class as won or lost.
 */
#include "game/TestMiniGame.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace pw::engine::core;
using pw::engine::input::Input;

namespace MiniGame::TestMiniGame {

void TestMiniGame::Reflect(Fields<TestMiniGame>& f) {
    f.Base<BaseMiniGame>()
        .Field("box", &TestMiniGame::box)
        .Field("cubeLayer", &TestMiniGame::cubeLayer)
        .Field("testFloat", &TestMiniGame::testFloat);
}

void TestMiniGame::Update() {
    if (!IsActive || !Input::GetMouseButtonDown(0)) return;
    Camera* camera = miniGameCamera ? miniGameCamera.get() : Camera::main();
    if (!camera) return;
    pw::engine::physics::RaycastHit hit;
    // A tap that hits nothing in the layer within 50 units neither wins nor loses, so the player
    // can tap again.
    if (!pw::engine::physics::Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, 50.0f,
                                               static_cast<uint32_t>(cubeLayer)))
        return;
    Box* b = box.get();
    // Objects are compared by address, so the collider must sit on the box's own game object; a
    // hit on a child's collider loses, as does any hit while box is unset.
    if (b && &hit.collider->gameObject() == &b->gameObject())
        FinishMiniGame(0.1f);
    else
        FailMiniGame(0.1f);
}

}  // namespace MiniGame::TestMiniGame

#include "script_api/facade/GameGlobal.h"

#include "script_api/idpool/CSGameIDPool.h"

void GameGlobal::SetRoleByID(int id) {
    SetRole(Game::Vek::CSGameIDPool::Instance().GetGameObjectLazy(id));
}

void GameGlobal::SetRole(GameObject* obj) {
    if (obj && !obj->IsDestroyed()) {
        m_roleObj = obj;
        m_roleTrs = obj->transform();
    } else {
        m_roleObj = nullptr;
        m_roleTrs = nullptr;
    }
}

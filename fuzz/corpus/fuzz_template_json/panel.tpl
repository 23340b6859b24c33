{
  "name": "Panel", "layer": 5, "tag": "UI", "position": [1, 2, 3], "scale": [2, 2, 2],
  "components": [
    {"type": "Mover", "fields": {"m_Hp": 7, "m_Speed": 2.5, "m_Flying": true, "m_Label": "root",
      "m_Offset": [1, 0, -1], "m_Tint": [1, 0.5, 0], "m_Mode": 2, "m_Small": 200, "m_Enabled": false,
      "m_Target": {"ref": "Body/Head"}, "m_Buddy": {"ref": "Body", "component": "Mover"},
      "m_Owner": {"ref": ""}}}
  ],
  "children": [
    {"name": "Body", "rotation": [0, 90, 0],
     "components": [{"type": "Mover", "fields": {"m_Hp": 3, "m_Target": {"ref": "Body/Head"}}}],
     "children": [
       {"name": "Head", "components": [{"type": "Marker"}]},
       {"name": "Hidden", "active": false, "components": [{"type": "Mover", "fields": {"m_Hp": 1}}]}
     ]}
  ]
}

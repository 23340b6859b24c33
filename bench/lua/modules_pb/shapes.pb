
ý
shapes.protoshapes"Æ
Flat
a1 (Ra1
a2 (Ra2
a3 (Ra3
a4 (Ra4
a5 (Ra5
a6 (Ra6
a7 (Ra7
a8 (Ra8
b1	 (Rb1
b2
 (Rb2
b3 (Rb3
b4 (Rb4
c1 (Rc1
c2 (Rc2
c3 (Rc3
d1 (Rd1
d2 (Rd2
s1 (	Rs1
s2 (	Rs2
s3 (	Rs3"N
Record
a (Ra
b (Rb
c (Rc
d (Rd
e (Re"/
Bag(
records (2.shapes.RecordRrecords"t
Member
id (Rid
name (	Rname
title (	Rtitle
level (Rlevel
x (Rx
y (Ry"T
Team
id (Rid
name (	Rname(
members (2.shapes.MemberRmembers"O
Scene
id (Rid
name (	Rname"
teams (2.shapes.TeamRteams
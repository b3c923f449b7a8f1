<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="quillmoor" tilewidth="32" tileheight="32" tilecount="389" columns="16">
 <image source="../../build/data/maps/tileset.png" width="512" height="800"/>
 <tile id="0">
  <properties>
   <property name="name" value="t1000"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="name" value="t1001"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="name" value="t1002"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="name" value="t1003"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="name" value="t1010"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="name" value="t1011"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="name" value="t1012"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="name" value="t1013"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="name" value="t1014"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="name" value="t1020"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="name" value="t1021"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="name" value="t1022"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="name" value="t1023"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="name" value="t1024"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="name" value="t1025"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="name" value="t1026"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="name" value="t1027"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="name" value="t1028"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="name" value="t1029"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="name" value="t1030"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="name" value="t1031"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="name" value="t1032"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="name" value="t1033"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="name" value="t1034"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="name" value="t1040"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="name" value="t1041"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="name" value="t1050"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="name" value="t1051"/>
   <property name="block" type="int" value="1"/>
   <property name="Light" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="name" value="t1052"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="name" value="t1053"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="name" value="t1054"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="name" value="t1055"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="name" value="t1060"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="name" value="t1061"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="name" value="t1062"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="name" value="t1063"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="name" value="t1064"/>
   <property name="Sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="name" value="t1065"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="name" value="t1066"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="name" value="t1067"/>
  </properties>
 </tile>
 <tile id="40">
  <properties>
   <property name="name" value="t1068"/>
   <property name="block" type="int" value="1"/>
   <property name="Fire" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="41">
  <properties>
   <property name="name" value="t1069"/>
  </properties>
 </tile>
 <tile id="42">
  <properties>
   <property name="name" value="t1070"/>
  </properties>
 </tile>
 <tile id="43">
  <properties>
   <property name="name" value="t1071"/>
  </properties>
 </tile>
 <tile id="44">
  <properties>
   <property name="name" value="t1072"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="45">
  <properties>
   <property name="name" value="t1073"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="46">
  <properties>
   <property name="name" value="t1200"/>
  </properties>
 </tile>
 <tile id="47">
  <properties>
   <property name="name" value="t1201"/>
  </properties>
 </tile>
 <tile id="48">
  <properties>
   <property name="name" value="t1202"/>
  </properties>
 </tile>
 <tile id="49">
  <properties>
   <property name="name" value="t1203"/>
  </properties>
 </tile>
 <tile id="50">
  <properties>
   <property name="name" value="t1204"/>
  </properties>
 </tile>
 <tile id="51">
  <properties>
   <property name="name" value="t1205"/>
  </properties>
 </tile>
 <tile id="52">
  <properties>
   <property name="name" value="t1206"/>
  </properties>
 </tile>
 <tile id="53">
  <properties>
   <property name="name" value="t1210"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="54">
  <properties>
   <property name="name" value="t1211"/>
  </properties>
 </tile>
 <tile id="55">
  <properties>
   <property name="name" value="t1212"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="56">
  <properties>
   <property name="name" value="t1213"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="57">
  <properties>
   <property name="name" value="t1214"/>
  </properties>
 </tile>
 <tile id="58">
  <properties>
   <property name="name" value="triver_water"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="59">
  <properties>
   <property name="name" value="t1221"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="60">
  <properties>
   <property name="name" value="t1222"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="61">
  <properties>
   <property name="name" value="t1223"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="62">
  <properties>
   <property name="name" value="t1224"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="63">
  <properties>
   <property name="name" value="tcave_floor"/>
  </properties>
 </tile>
 <tile id="64">
  <properties>
   <property name="name" value="tcave_moss"/>
  </properties>
 </tile>
 <tile id="65">
  <properties>
   <property name="name" value="t1230"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="66">
  <properties>
   <property name="name" value="t1231"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="67">
  <properties>
   <property name="name" value="t1232"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="68">
  <properties>
   <property name="name" value="t1233"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="69">
  <properties>
   <property name="name" value="t1234"/>
   <property name="Light" type="int" value="5"/>
  </properties>
 </tile>
 <tile id="70">
  <properties>
   <property name="name" value="t1235"/>
   <property name="block" type="int" value="1"/>
   <property name="Fire" type="int" value="1"/>
   <property name="Light" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="71">
  <properties>
   <property name="name" value="t1236"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="72">
  <properties>
   <property name="name" value="t1237"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="73">
  <properties>
   <property name="name" value="t1238"/>
  </properties>
 </tile>
 <tile id="74">
  <properties>
   <property name="name" value="t1239"/>
  </properties>
 </tile>
 <tile id="75">
  <properties>
   <property name="name" value="t1240"/>
   <property name="block" type="int" value="1"/>
   <property name="RockCrusher" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="76">
  <properties>
   <property name="name" value="t1250"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="77">
  <properties>
   <property name="name" value="t1251"/>
  </properties>
 </tile>
 <tile id="78">
  <properties>
   <property name="name" value="t1252"/>
  </properties>
 </tile>
 <tile id="79">
  <properties>
   <property name="name" value="t1253"/>
  </properties>
 </tile>
 <tile id="80">
  <properties>
   <property name="name" value="t1254"/>
   <property name="Sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="81">
  <properties>
   <property name="name" value="t1255"/>
   <property name="block" type="int" value="1"/>
   <property name="Fire" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="82">
  <properties>
   <property name="name" value="t1256"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="83">
  <properties>
   <property name="name" value="t1400"/>
  </properties>
 </tile>
 <tile id="84">
  <properties>
   <property name="name" value="t1401"/>
  </properties>
 </tile>
 <tile id="85">
  <properties>
   <property name="name" value="t1402"/>
   <property name="block" type="int" value="1"/>
   <property name="Light" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="86">
  <properties>
   <property name="name" value="t1403"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="87">
  <properties>
   <property name="name" value="t1404"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="88">
  <properties>
   <property name="name" value="t1405"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="89">
  <properties>
   <property name="name" value="t1406"/>
   <property name="Light" type="int" value="4"/>
  </properties>
 </tile>
 <tile id="90">
  <properties>
   <property name="name" value="t1407"/>
  </properties>
 </tile>
 <tile id="91">
  <properties>
   <property name="name" value="t1410"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="92">
  <properties>
   <property name="name" value="t1411"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="93">
  <properties>
   <property name="name" value="t1412"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="94">
  <properties>
   <property name="name" value="t1413"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="95">
  <properties>
   <property name="name" value="t1414"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="96">
  <properties>
   <property name="name" value="t1420"/>
  </properties>
 </tile>
 <tile id="97">
  <properties>
   <property name="name" value="t1421"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="98">
  <properties>
   <property name="name" value="t1422"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="99">
  <properties>
   <property name="name" value="t1423"/>
  </properties>
 </tile>
 <tile id="100">
  <properties>
   <property name="name" value="t1424"/>
   <property name="Sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="101">
  <properties>
   <property name="name" value="t1425"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="102">
  <properties>
   <property name="name" value="t1426"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="103">
  <properties>
   <property name="name" value="t1427"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="104">
  <properties>
   <property name="name" value="t1428"/>
   <property name="block" type="int" value="1"/>
   <property name="Fire" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="105">
  <properties>
   <property name="name" value="t1600"/>
  </properties>
 </tile>
 <tile id="106">
  <properties>
   <property name="name" value="t1601"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="107">
  <properties>
   <property name="name" value="t1602"/>
  </properties>
 </tile>
 <tile id="108">
  <properties>
   <property name="name" value="t1603"/>
  </properties>
 </tile>
 <tile id="109">
  <properties>
   <property name="name" value="t1604"/>
  </properties>
 </tile>
 <tile id="110">
  <properties>
   <property name="name" value="t1605"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="111">
  <properties>
   <property name="name" value="t1606"/>
   <property name="block" type="int" value="1"/>
   <property name="Light" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="112">
  <properties>
   <property name="name" value="t1607"/>
  </properties>
 </tile>
 <tile id="113">
  <properties>
   <property name="name" value="t1608"/>
  </properties>
 </tile>
 <tile id="114">
  <properties>
   <property name="name" value="t1609"/>
  </properties>
 </tile>
 <tile id="115">
  <properties>
   <property name="name" value="t1610"/>
  </properties>
 </tile>
 <tile id="116">
  <properties>
   <property name="name" value="t1611"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="117">
  <properties>
   <property name="name" value="t1612"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="118">
  <properties>
   <property name="name" value="t1613"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="119">
  <properties>
   <property name="name" value="t1614"/>
  </properties>
 </tile>
 <tile id="120">
  <properties>
   <property name="name" value="t1615"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="121">
  <properties>
   <property name="name" value="t1616"/>
   <property name="block" type="int" value="1"/>
   <property name="Fire" type="int" value="1"/>
   <property name="Light" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="122">
  <properties>
   <property name="name" value="t1617"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="123">
  <properties>
   <property name="name" value="t1618"/>
   <property name="block" type="int" value="1"/>
   <property name="Fire" type="int" value="1"/>
   <property name="Light" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="124">
  <properties>
   <property name="name" value="t1619"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="125">
  <properties>
   <property name="name" value="t1620"/>
  </properties>
 </tile>
 <tile id="126">
  <properties>
   <property name="name" value="t1800"/>
  </properties>
 </tile>
 <tile id="127">
  <properties>
   <property name="name" value="t1801"/>
  </properties>
 </tile>
 <tile id="128">
  <properties>
   <property name="name" value="t1802"/>
  </properties>
 </tile>
 <tile id="129">
  <properties>
   <property name="name" value="t1803"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="130">
  <properties>
   <property name="name" value="t1804"/>
  </properties>
 </tile>
 <tile id="131">
  <properties>
   <property name="name" value="t1805"/>
  </properties>
 </tile>
 <tile id="132">
  <properties>
   <property name="name" value="t1806"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="133">
  <properties>
   <property name="name" value="tice_water"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="134">
  <properties>
   <property name="name" value="t1811"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="135">
  <properties>
   <property name="name" value="t1812"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="136">
  <properties>
   <property name="name" value="t1813"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="137">
  <properties>
   <property name="name" value="t1814"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="138">
  <properties>
   <property name="name" value="t1815"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="139">
  <properties>
   <property name="name" value="t1816"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="140">
  <properties>
   <property name="name" value="t1820"/>
   <property name="block" type="int" value="1"/>
   <property name="Light" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="141">
  <properties>
   <property name="name" value="t1821"/>
  </properties>
 </tile>
 <tile id="142">
  <properties>
   <property name="name" value="t1822"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="143">
  <properties>
   <property name="name" value="t1823"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="144">
  <properties>
   <property name="name" value="t1824"/>
   <property name="DoT" type="int" value="5"/>
   <property name="DoTAnimation" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="145">
  <properties>
   <property name="name" value="t1825"/>
   <property name="block" type="int" value="1"/>
   <property name="Light" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="146">
  <properties>
   <property name="name" value="t1826"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="147">
  <properties>
   <property name="name" value="t1827"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="148">
  <properties>
   <property name="name" value="t1830"/>
  </properties>
 </tile>
 <tile id="149">
  <properties>
   <property name="name" value="t1831"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="150">
  <properties>
   <property name="name" value="t1832"/>
   <property name="Sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="151">
  <properties>
   <property name="name" value="t1833"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="152">
  <properties>
   <property name="name" value="t1834"/>
  </properties>
 </tile>
 <tile id="153">
  <properties>
   <property name="name" value="t2000"/>
  </properties>
 </tile>
 <tile id="154">
  <properties>
   <property name="name" value="t3559"/>
  </properties>
 </tile>
 <tile id="155">
  <properties>
   <property name="name" value="t133"/>
  </properties>
 </tile>
 <tile id="156">
  <properties>
   <property name="name" value="t2001"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="157">
  <properties>
   <property name="name" value="t2002"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="158">
  <properties>
   <property name="name" value="t2003"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="159">
  <properties>
   <property name="name" value="t2004"/>
  </properties>
 </tile>
 <tile id="160">
  <properties>
   <property name="name" value="t2005"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="161">
  <properties>
   <property name="name" value="t2006"/>
  </properties>
 </tile>
 <tile id="162">
  <properties>
   <property name="name" value="t2007"/>
  </properties>
 </tile>
 <tile id="163">
  <properties>
   <property name="name" value="t2008"/>
   <property name="block" type="int" value="4"/>
  </properties>
 </tile>
 <tile id="164">
  <properties>
   <property name="name" value="t2009"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="165">
  <properties>
   <property name="name" value="t2010"/>
   <property name="Sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="166">
  <properties>
   <property name="name" value="t2011"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="167">
  <properties>
   <property name="name" value="t2012"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="168">
  <properties>
   <property name="name" value="t2013"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="169">
  <properties>
   <property name="name" value="tsewer_water"/>
   <property name="block" type="int" value="7"/>
  </properties>
 </tile>
 <tile id="170">
  <properties>
   <property name="name" value="t2265"/>
  </properties>
 </tile>
 <tile id="171">
  <properties>
   <property name="name" value="t2266"/>
  </properties>
 </tile>
 <tile id="172">
  <properties>
   <property name="name" value="t2267"/>
  </properties>
 </tile>
 <tile id="173">
  <properties>
   <property name="name" value="t2268"/>
  </properties>
 </tile>
 <tile id="174">
  <properties>
   <property name="name" value="t2269"/>
  </properties>
 </tile>
 <tile id="175">
  <properties>
   <property name="name" value="t2270"/>
  </properties>
 </tile>
 <tile id="176">
  <properties>
   <property name="name" value="t2271"/>
  </properties>
 </tile>
 <tile id="177">
  <properties>
   <property name="name" value="t2272"/>
  </properties>
 </tile>
 <tile id="178">
  <properties>
   <property name="name" value="t2273"/>
  </properties>
 </tile>
 <tile id="179">
  <properties>
   <property name="name" value="t2020"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="180">
  <properties>
   <property name="name" value="t2021"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="181">
  <properties>
   <property name="name" value="t2022"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="182">
  <properties>
   <property name="name" value="t2023"/>
  </properties>
 </tile>
 <tile id="183">
  <properties>
   <property name="name" value="t2024"/>
  </properties>
 </tile>
 <tile id="184">
  <properties>
   <property name="name" value="t2025"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="185">
  <properties>
   <property name="name" value="t2040"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="186">
  <properties>
   <property name="name" value="t2041"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="187">
  <properties>
   <property name="name" value="t2042"/>
  </properties>
 </tile>
 <tile id="188">
  <properties>
   <property name="name" value="t2043"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="189">
  <properties>
   <property name="name" value="t2357"/>
  </properties>
 </tile>
 <tile id="190">
  <properties>
   <property name="name" value="t2522"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="191">
  <properties>
   <property name="name" value="t2490"/>
   <property name="nomonster" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="192">
  <properties>
   <property name="name" value="t2491"/>
   <property name="nomonster" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="193">
  <properties>
   <property name="name" value="t2492"/>
   <property name="nomonster" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="194">
  <properties>
   <property name="name" value="t2493"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="195">
  <properties>
   <property name="name" value="t2494"/>
   <property name="nomonster" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="196">
  <properties>
   <property name="name" value="t2495"/>
   <property name="nomonster" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="197">
  <properties>
   <property name="name" value="t2499"/>
  </properties>
 </tile>
 <tile id="198">
  <properties>
   <property name="name" value="t2500"/>
  </properties>
 </tile>
 <tile id="199">
  <properties>
   <property name="name" value="t2399"/>
  </properties>
 </tile>
 <tile id="200">
  <properties>
   <property name="name" value="t2400"/>
  </properties>
 </tile>
 <tile id="201">
  <properties>
   <property name="name" value="t4008"/>
  </properties>
 </tile>
 <tile id="202">
  <properties>
   <property name="name" value="t1080"/>
  </properties>
 </tile>
 <tile id="203">
  <properties>
   <property name="name" value="t1081"/>
  </properties>
 </tile>
 <tile id="204">
  <properties>
   <property name="name" value="t1082"/>
   <property name="block" type="int" value="8"/>
  </properties>
 </tile>
 <tile id="205">
  <properties>
   <property name="name" value="t1083"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="206">
  <properties>
   <property name="name" value="t1090"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="207">
  <properties>
   <property name="name" value="t1091"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="208">
  <properties>
   <property name="name" value="t1092"/>
  </properties>
 </tile>
 <tile id="209">
  <properties>
   <property name="name" value="t1093"/>
  </properties>
 </tile>
 <tile id="210">
  <properties>
   <property name="name" value="t1094"/>
  </properties>
 </tile>
 <tile id="211">
  <properties>
   <property name="name" value="t1095"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="212">
  <properties>
   <property name="name" value="t1096"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="213">
  <properties>
   <property name="name" value="t1840"/>
  </properties>
 </tile>
 <tile id="214">
  <properties>
   <property name="name" value="t1841"/>
  </properties>
 </tile>
 <tile id="215">
  <properties>
   <property name="name" value="t1035"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="216">
  <properties>
   <property name="name" value="t1036"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="217">
  <properties>
   <property name="name" value="t1037"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="218">
  <properties>
   <property name="name" value="t1038"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="219">
  <properties>
   <property name="name" value="t1245"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="220">
  <properties>
   <property name="name" value="t1246"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="221">
  <properties>
   <property name="name" value="t1247"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="222">
  <properties>
   <property name="name" value="t1248"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="223">
  <properties>
   <property name="name" value="t1225"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="224">
  <properties>
   <property name="name" value="t1226"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="225">
  <properties>
   <property name="name" value="t1227"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="226">
  <properties>
   <property name="name" value="t1228"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="227">
  <properties>
   <property name="name" value="t1850"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="228">
  <properties>
   <property name="name" value="t1851"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="229">
  <properties>
   <property name="name" value="t1852"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="230">
  <properties>
   <property name="name" value="t1853"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="231">
  <properties>
   <property name="name" value="t1854"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="232">
  <properties>
   <property name="name" value="t1855"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="233">
  <properties>
   <property name="name" value="t1856"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="234">
  <properties>
   <property name="name" value="t1857"/>
   <property name="block" type="int" value="3"/>
  </properties>
 </tile>
 <tile id="235">
  <properties>
   <property name="name" value="t1097"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="236">
  <properties>
   <property name="name" value="t1098"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="237">
  <properties>
   <property name="name" value="t1084"/>
  </properties>
 </tile>
 <tile id="238">
  <properties>
   <property name="name" value="t1085"/>
  </properties>
 </tile>
 <tile id="239">
  <properties>
   <property name="name" value="t1086"/>
  </properties>
 </tile>
 <tile id="240">
  <properties>
   <property name="name" value="t1860"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="241">
  <properties>
   <property name="name" value="t1861"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="242">
  <properties>
   <property name="name" value="t1862"/>
  </properties>
 </tile>
 <tile id="243">
  <properties>
   <property name="name" value="t1863"/>
  </properties>
 </tile>
 <tile id="244">
  <properties>
   <property name="name" value="t1864"/>
  </properties>
 </tile>
 <tile id="245">
  <properties>
   <property name="name" value="t1865"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="246">
  <properties>
   <property name="name" value="t1866"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="247">
  <properties>
   <property name="name" value="t1867"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="248">
  <properties>
   <property name="name" value="t1868"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="249">
  <properties>
   <property name="name" value="t1430"/>
  </properties>
 </tile>
 <tile id="250">
  <properties>
   <property name="name" value="t1431"/>
  </properties>
 </tile>
 <tile id="251">
  <properties>
   <property name="name" value="t1415"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="252">
  <properties>
   <property name="name" value="t1416"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="253">
  <properties>
   <property name="name" value="t1417"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="254">
  <properties>
   <property name="name" value="t1418"/>
   <property name="block" type="int" value="2"/>
  </properties>
 </tile>
 <tile id="255">
  <properties>
   <property name="name" value="t2026"/>
  </properties>
 </tile>
 <tile id="256">
  <properties>
   <property name="name" value="t2027"/>
  </properties>
 </tile>
 <tile id="257">
  <properties>
   <property name="name" value="t2028"/>
  </properties>
 </tile>
 <tile id="258">
  <properties>
   <property name="name" value="t2029"/>
  </properties>
 </tile>
 <tile id="259">
  <properties>
   <property name="name" value="t1215"/>
  </properties>
 </tile>
 <tile id="260">
  <properties>
   <property name="name" value="t1216"/>
  </properties>
 </tile>
 <tile id="261">
  <properties>
   <property name="name" value="t1869"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="262">
  <properties>
   <property name="name" value="t1087"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="263">
  <properties>
   <property name="name" value="t1088"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="264">
  <properties>
   <property name="name" value="t1260"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="265">
  <properties>
   <property name="name" value="t1261"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="266">
  <properties>
   <property name="name" value="t1262"/>
  </properties>
 </tile>
 <tile id="267">
  <properties>
   <property name="name" value="t1263"/>
  </properties>
 </tile>
 <tile id="268">
  <properties>
   <property name="name" value="t1264"/>
  </properties>
 </tile>
 <tile id="269">
  <properties>
   <property name="name" value="t1432"/>
  </properties>
 </tile>
 <tile id="270">
  <properties>
   <property name="name" value="t1433"/>
  </properties>
 </tile>
 <tile id="271">
  <properties>
   <property name="name" value="t1241"/>
  </properties>
 </tile>
 <tile id="272">
  <properties>
   <property name="name" value="t1242"/>
  </properties>
 </tile>
 <tile id="273">
  <properties>
   <property name="name" value="t1700"/>
  </properties>
 </tile>
 <tile id="274">
  <properties>
   <property name="name" value="t1701"/>
  </properties>
 </tile>
 <tile id="275">
  <properties>
   <property name="name" value="t1702"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="276">
  <properties>
   <property name="name" value="t1703"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="277">
  <properties>
   <property name="name" value="t1704"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="278">
  <properties>
   <property name="name" value="t1705"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="279">
  <properties>
   <property name="name" value="t1706"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="280">
  <properties>
   <property name="name" value="t1707"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="281">
  <properties>
   <property name="name" value="t1708"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="282">
  <properties>
   <property name="name" value="t1709"/>
   <property name="Light" type="int" value="4"/>
  </properties>
 </tile>
 <tile id="283">
  <properties>
   <property name="name" value="t1710"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="284">
  <properties>
   <property name="name" value="t1711"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="285">
  <properties>
   <property name="name" value="t1870"/>
  </properties>
 </tile>
 <tile id="286">
  <properties>
   <property name="name" value="t1871"/>
  </properties>
 </tile>
 <tile id="287">
  <properties>
   <property name="name" value="t1872"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="288">
  <properties>
   <property name="name" value="t1873"/>
   <property name="Light" type="int" value="6"/>
  </properties>
 </tile>
 <tile id="289">
  <properties>
   <property name="name" value="t1100"/>
  </properties>
 </tile>
 <tile id="290">
  <properties>
   <property name="name" value="t1101"/>
  </properties>
 </tile>
 <tile id="291">
  <properties>
   <property name="name" value="t1102"/>
  </properties>
 </tile>
 <tile id="292">
  <properties>
   <property name="name" value="t1103"/>
  </properties>
 </tile>
 <tile id="293">
  <properties>
   <property name="name" value="t1104"/>
  </properties>
 </tile>
 <tile id="294">
  <properties>
   <property name="name" value="t1105"/>
  </properties>
 </tile>
 <tile id="295">
  <properties>
   <property name="name" value="t1106"/>
  </properties>
 </tile>
 <tile id="296">
  <properties>
   <property name="name" value="t1107"/>
  </properties>
 </tile>
 <tile id="297">
  <properties>
   <property name="name" value="t1108"/>
  </properties>
 </tile>
 <tile id="298">
  <properties>
   <property name="name" value="t1109"/>
  </properties>
 </tile>
 <tile id="299">
  <properties>
   <property name="name" value="t1110"/>
  </properties>
 </tile>
 <tile id="300">
  <properties>
   <property name="name" value="t1111"/>
  </properties>
 </tile>
 <tile id="301">
  <properties>
   <property name="name" value="t1112"/>
  </properties>
 </tile>
 <tile id="302">
  <properties>
   <property name="name" value="t1113"/>
  </properties>
 </tile>
 <tile id="303">
  <properties>
   <property name="name" value="t1114"/>
  </properties>
 </tile>
 <tile id="304">
  <properties>
   <property name="name" value="t1115"/>
  </properties>
 </tile>
 <tile id="305">
  <properties>
   <property name="name" value="t1116"/>
  </properties>
 </tile>
 <tile id="306">
  <properties>
   <property name="name" value="t1117"/>
  </properties>
 </tile>
 <tile id="307">
  <properties>
   <property name="name" value="t1118"/>
  </properties>
 </tile>
 <tile id="308">
  <properties>
   <property name="name" value="t1119"/>
  </properties>
 </tile>
 <tile id="309">
  <properties>
   <property name="name" value="t1120"/>
  </properties>
 </tile>
 <tile id="310">
  <properties>
   <property name="name" value="t1121"/>
  </properties>
 </tile>
 <tile id="311">
  <properties>
   <property name="name" value="t1122"/>
  </properties>
 </tile>
 <tile id="312">
  <properties>
   <property name="name" value="t1123"/>
  </properties>
 </tile>
 <tile id="313">
  <properties>
   <property name="name" value="t1124"/>
  </properties>
 </tile>
 <tile id="314">
  <properties>
   <property name="name" value="t1125"/>
  </properties>
 </tile>
 <tile id="315">
  <properties>
   <property name="name" value="t1126"/>
  </properties>
 </tile>
 <tile id="316">
  <properties>
   <property name="name" value="t1127"/>
  </properties>
 </tile>
 <tile id="317">
  <properties>
   <property name="name" value="t1128"/>
  </properties>
 </tile>
 <tile id="318">
  <properties>
   <property name="name" value="t1129"/>
  </properties>
 </tile>
 <tile id="319">
  <properties>
   <property name="name" value="t1130"/>
  </properties>
 </tile>
 <tile id="320">
  <properties>
   <property name="name" value="t1131"/>
  </properties>
 </tile>
 <tile id="321">
  <properties>
   <property name="name" value="t1132"/>
  </properties>
 </tile>
 <tile id="322">
  <properties>
   <property name="name" value="t1133"/>
  </properties>
 </tile>
 <tile id="323">
  <properties>
   <property name="name" value="t1134"/>
  </properties>
 </tile>
 <tile id="324">
  <properties>
   <property name="name" value="t1135"/>
  </properties>
 </tile>
 <tile id="325">
  <properties>
   <property name="name" value="t1136"/>
  </properties>
 </tile>
 <tile id="326">
  <properties>
   <property name="name" value="t1137"/>
  </properties>
 </tile>
 <tile id="327">
  <properties>
   <property name="name" value="t1138"/>
  </properties>
 </tile>
 <tile id="328">
  <properties>
   <property name="name" value="t1139"/>
  </properties>
 </tile>
 <tile id="329">
  <properties>
   <property name="name" value="t1140"/>
  </properties>
 </tile>
 <tile id="330">
  <properties>
   <property name="name" value="t1141"/>
  </properties>
 </tile>
 <tile id="331">
  <properties>
   <property name="name" value="t1142"/>
  </properties>
 </tile>
 <tile id="332">
  <properties>
   <property name="name" value="t1143"/>
  </properties>
 </tile>
 <tile id="333">
  <properties>
   <property name="name" value="t1144"/>
  </properties>
 </tile>
 <tile id="334">
  <properties>
   <property name="name" value="t1145"/>
  </properties>
 </tile>
 <tile id="335">
  <properties>
   <property name="name" value="t1146"/>
  </properties>
 </tile>
 <tile id="336">
  <properties>
   <property name="name" value="t1147"/>
  </properties>
 </tile>
 <tile id="337">
  <properties>
   <property name="name" value="t1148"/>
  </properties>
 </tile>
 <tile id="338">
  <properties>
   <property name="name" value="t1149"/>
  </properties>
 </tile>
 <tile id="339">
  <properties>
   <property name="name" value="t1150"/>
  </properties>
 </tile>
 <tile id="340">
  <properties>
   <property name="name" value="t1151"/>
  </properties>
 </tile>
 <tile id="341">
  <properties>
   <property name="name" value="t1152"/>
  </properties>
 </tile>
 <tile id="342">
  <properties>
   <property name="name" value="t1153"/>
  </properties>
 </tile>
 <tile id="343">
  <properties>
   <property name="name" value="t1154"/>
  </properties>
 </tile>
 <tile id="344">
  <properties>
   <property name="name" value="t1155"/>
  </properties>
 </tile>
 <tile id="345">
  <properties>
   <property name="name" value="t1156"/>
  </properties>
 </tile>
 <tile id="346">
  <properties>
   <property name="name" value="t1157"/>
  </properties>
 </tile>
 <tile id="347">
  <properties>
   <property name="name" value="t1158"/>
  </properties>
 </tile>
 <tile id="348">
  <properties>
   <property name="name" value="t1159"/>
  </properties>
 </tile>
 <tile id="349">
  <properties>
   <property name="name" value="t1160"/>
  </properties>
 </tile>
 <tile id="350">
  <properties>
   <property name="name" value="t1161"/>
  </properties>
 </tile>
 <tile id="351">
  <properties>
   <property name="name" value="t1162"/>
  </properties>
 </tile>
 <tile id="352">
  <properties>
   <property name="name" value="t1163"/>
  </properties>
 </tile>
 <tile id="353">
  <properties>
   <property name="name" value="t1164"/>
  </properties>
 </tile>
 <tile id="354">
  <properties>
   <property name="name" value="t1165"/>
  </properties>
 </tile>
 <tile id="355">
  <properties>
   <property name="name" value="t1166"/>
  </properties>
 </tile>
 <tile id="356">
  <properties>
   <property name="name" value="t1167"/>
  </properties>
 </tile>
 <tile id="357">
  <properties>
   <property name="name" value="t1168"/>
  </properties>
 </tile>
 <tile id="358">
  <properties>
   <property name="name" value="t1169"/>
  </properties>
 </tile>
 <tile id="359">
  <properties>
   <property name="name" value="t1170"/>
  </properties>
 </tile>
 <tile id="360">
  <properties>
   <property name="name" value="t1171"/>
  </properties>
 </tile>
 <tile id="361">
  <properties>
   <property name="name" value="t1172"/>
  </properties>
 </tile>
 <tile id="362">
  <properties>
   <property name="name" value="t1173"/>
  </properties>
 </tile>
 <tile id="363">
  <properties>
   <property name="name" value="t1174"/>
  </properties>
 </tile>
 <tile id="364">
  <properties>
   <property name="name" value="t1175"/>
  </properties>
 </tile>
 <tile id="365">
  <properties>
   <property name="name" value="t1176"/>
  </properties>
 </tile>
 <tile id="366">
  <properties>
   <property name="name" value="t1177"/>
  </properties>
 </tile>
 <tile id="367">
  <properties>
   <property name="name" value="t1178"/>
  </properties>
 </tile>
 <tile id="368">
  <properties>
   <property name="name" value="t1179"/>
  </properties>
 </tile>
 <tile id="369">
  <properties>
   <property name="name" value="t1180"/>
   <property name="Sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="370">
  <properties>
   <property name="name" value="t1181"/>
   <property name="Sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="371">
  <properties>
   <property name="name" value="t1182"/>
   <property name="Sleep" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="372">
  <properties>
   <property name="name" value="t1183"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="373">
  <properties>
   <property name="name" value="t1184"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="374">
  <properties>
   <property name="name" value="t1185"/>
  </properties>
 </tile>
 <tile id="375">
  <properties>
   <property name="name" value="t1186"/>
  </properties>
 </tile>
 <tile id="376">
  <properties>
   <property name="name" value="t1187"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="377">
  <properties>
   <property name="name" value="t1188"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="378">
  <properties>
   <property name="name" value="t1189"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="379">
  <properties>
   <property name="name" value="t1190"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="380">
  <properties>
   <property name="name" value="t1191"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="381">
  <properties>
   <property name="name" value="t1192"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="382">
  <properties>
   <property name="name" value="t1193"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="383">
  <properties>
   <property name="name" value="t1621"/>
  </properties>
 </tile>
 <tile id="384">
  <properties>
   <property name="name" value="t1622"/>
  </properties>
 </tile>
 <tile id="385">
  <properties>
   <property name="name" value="t1623"/>
  </properties>
 </tile>
 <tile id="386">
  <properties>
   <property name="name" value="t1434"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="387">
  <properties>
   <property name="name" value="t1435"/>
  </properties>
 </tile>
 <tile id="388">
  <properties>
   <property name="name" value="t1624"/>
   <property name="block" type="int" value="1"/>
  </properties>
 </tile>
</tileset>
